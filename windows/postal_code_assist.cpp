#include "windows/postal_code_assist.h"

#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "address/postal_code_text.h"
#include "windows/new_button.h"
#include "windows/postal_table_place.h"
#include "windows/postal_town_choice.h"
#include "windows/qt_glue.h"

const char kPostalDictionaryMissing[] = "〒辞書なし";

namespace {

const char kTitle[] = "郵便番号辞書";

// Full-width digits and hyphens typed into the postal-code box become ASCII, so that a code
// typed through the input method fits the box's bytes.
class PostalCodeValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (QChar& c : input) {
            const char16_t u = c.unicode();
            if (u >= u'０' && u <= u'９') c = QChar(u'0' + (u - u'０'));
            if (u == u'－' || u == u'ー' || u == u'‐' || u == u'−') c = QChar(u'-');
        }
        return Acceptable;
    }
};

}  // namespace

PostalCodeAssist::PostalCodeAssist(Context& context, QLineEdit* postalBox, QLineEdit* addressBox,
                                   QWidget* window)
    : QObject(window),
      context_(context),
      dictionary_(PostalTablePath()),
      postalBox_(postalBox),
      addressBox_(addressBox),
      window_(window)
{
    button_ = NewButton(window, "PostalFromAddress", "住所→〒");
    postalBox_->setValidator(new PostalCodeValidator(postalBox_));
    connect(postalBox_, &QLineEdit::textEdited, this, &PostalCodeAssist::OnCodeTyped);
    connect(button_, &QPushButton::clicked, this, &PostalCodeAssist::OnFindCode);
    ShowDictionaryState();
}

void PostalCodeAssist::ShowDictionaryState()
{
    const bool present = dictionary_.Present();
    button_->setEnabled(present);
    button_->setText(QString::fromUtf8(present ? "住所→〒" : kPostalDictionaryMissing));
    button_->setToolTip(
        QString::fromUtf8(present ? "住所から郵便番号を探します" : "郵便番号辞書がありません"));
}

void PostalCodeAssist::OnCodeTyped(const QString& text)
{
    const std::optional<std::string> code = SevenDigitCode(FromQt(text));
    if (!code) return;
    const std::vector<PostalTown> towns = dictionary_.TownsOfCode(*code);
    const int chosen = PostalTownChoice::Choose(towns, window_);
    if (chosen < 0) return;
    const std::string& address = towns[static_cast<size_t>(chosen)].address;
    const std::string shown = TextOf(addressBox_);
    postalBox_->setText(ToQt(FormatPostalCode(*code)));
    if (AddressKey(shown).starts_with(address)) return;
    if (!shown.empty() && !GetDialogs().Confirm("住所を「" + address + "」に置き換えますか？", kTitle))
        return;
    addressBox_->setText(ToQt(address));
}

void PostalCodeAssist::OnFindCode()
{
    std::vector<PostalTown> towns = dictionary_.TownsOfAddress(TextOf(addressBox_));
    if (towns.empty()) {
        GetDialogs().Tell("住所に合う郵便番号が見つかりません", kTitle, DialogIcon::Information);
        return;
    }
    const int chosen = PostalTownChoice::Choose(towns, window_);
    if (chosen < 0) return;
    const std::string code = FormatPostalCode(towns[static_cast<size_t>(chosen)].code);
    const std::string shown = TextOf(postalBox_);
    if (shown == code) return;
    if (!shown.empty() && !GetDialogs().Confirm("郵便番号を " + code + " に置き換えますか？", kTitle)) return;
    postalBox_->setText(ToQt(code));
}
