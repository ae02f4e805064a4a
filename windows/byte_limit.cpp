#include "windows/byte_limit.h"

#include <QLineEdit>
#include <QVariant>

#include "core/text.h"

namespace {

const char kLimitProperty[] = "byteLimit";

}  // namespace

void ApplyByteLimit(QLineEdit* box)
{
    const QVariant limit = box->property(kLimitProperty);
    if (!limit.isValid()) return;
    const std::string text = box->text().toStdString();
    if (ByteWidth(text) <= limit.toInt()) return;
    const int cursor = box->cursorPosition();
    box->setText(QString::fromStdString(CutToWidth(text, limit.toInt())));
    box->setCursorPosition(std::min(cursor, static_cast<int>(box->text().size())));
}

void LimitTypedBytes(QLineEdit* box, int bytes)
{
    box->setProperty(kLimitProperty, bytes);
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { ApplyByteLimit(box); });
}
