#pragma once

#include "tests/support/test_world.h"

// A world whose character keeps its schedule in TEST.SCH and ends its sentences with "よ".
class ScheduleWorldTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        world.state.config.ScheduleFileName = "TEST.SCH";
        world.state.words.ending = "よ";
    }
};
