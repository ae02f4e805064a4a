#pragma once

#include "core/context.h"

// Loads ConfigFileName and everything it names: configuration values, word tables,
// learned pairs, holidays and the three print-settings files, then greets by the time of
// day. Stops early with "環境設定ファィル無し" or "基本単語ファィル無し" in the speech box.
void StartUp(Context& context);
