#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

#include "address/vcard.h"
#include "address/vcard_text.h"
#include "core/cp932.h"
#include "core/line_file.h"
#include "core/text.h"
#include "core/utf8.h"

// Reading cards: content lines, parameters, charsets and the mapping onto an address.

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Names and parameters are ASCII: no locale is asked.
char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = UpperAscii(c);
    return out;
}

// text equals upper (given in upper case), letters compared without case.
bool EqualsUpper(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (UpperAscii(text[i]) != upper[i]) return false;
    return true;
}

// One content line in parts. It is read again for every line: its strings keep their room,
// so that a line costs no allocation.
struct Property {
    struct Parameter {
        std::string name;  // upper case
        std::string value;
    };
    std::string name;        // upper case, without group
    std::string_view value;  // raw, still escaped: a view of the line
    std::string decoded;     // the value's text when it had to be decoded

    void Clear() { paramCount_ = 0; }
    void AddParam(std::string_view upperName, std::string_view value)
    {
        if (paramCount_ == params_.size()) params_.emplace_back();
        Parameter& param = params_[paramCount_++];
        param.name.assign(upperName);
        param.value.assign(value);
        if (param.value.find('"') != std::string::npos)
            param.value.erase(std::remove(param.value.begin(), param.value.end(), '"'), param.value.end());
    }
    std::string& LastParamName() { return params_[paramCount_ - 1].name; }

    bool HasParam(std::string_view name, std::string_view value) const
    {
        for (size_t i = 0; i < paramCount_; ++i)
            if (params_[i].name == name && EqualsUpper(params_[i].value, value)) return true;
        return false;
    }
    // Every value of the parameter, joined by the separator.
    std::string Param(std::string_view name, std::string_view separator = ",") const
    {
        std::string joined;
        for (size_t i = 0; i < paramCount_; ++i) {
            if (params_[i].name != name) continue;
            if (!joined.empty()) joined += separator;
            joined += params_[i].value;
        }
        return joined;
    }

private:
    std::vector<Parameter> params_;  // the first paramCount_ are this line's
    size_t paramCount_ = 0;
};

void UpperInPlace(std::string& text)
{
    for (char& c : text) c = UpperAscii(c);
}

// One parameter "NAME=value,value" (or a bare TYPE value of vCard 2.1) into the property.
void AddParam(Property& property, std::string_view part)
{
    const size_t equals = part.find('=');
    const std::string_view key = equals == std::string_view::npos ? "TYPE" : part.substr(0, equals);
    const std::string_view values = equals == std::string_view::npos ? part : part.substr(equals + 1);
    // A parameter may list several values, each possibly quoted.
    size_t start = 0;
    while (start <= values.size()) {
        size_t end = start;
        bool inQuotes = false;
        while (end < values.size() && (inQuotes || values[end] != ',')) {
            if (values[end] == '"') inQuotes = !inQuotes;
            ++end;
        }
        property.AddParam(key, values.substr(start, end - start));
        UpperInPlace(property.LastParamName());
        start = end + 1;
    }
}

// Splits "group.NAME;param=value;TYPE:value" (no folding left) into the property; false for a
// line without a value.
bool SplitContentLine(std::string_view line, Property& property)
{
    property.Clear();
    bool quoted = false, named = false;
    size_t partStart = 0;
    size_t afterDot = 0;  // where the name starts after its group
    // The bytes that can end a part or a group; every other byte is passed over at once.
    static constexpr auto kMarks = [] {
        std::array<bool, 256> marks{};
        for (const unsigned char c : {'.', '"', ';', ':'}) marks[c] = true;
        return marks;
    }();
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!kMarks[static_cast<unsigned char>(c)]) continue;
        if (c == '.' && !named) afterDot = i + 1;
        if (c == '"') quoted = !quoted;
        if (quoted || (c != ';' && c != ':')) continue;
        const std::string_view part = line.substr(partStart, i - partStart);
        if (!named) {
            property.name.assign(part.substr(afterDot));
            UpperInPlace(property.name);
            named = true;
        } else {
            AddParam(property, part);
        }
        partStart = i + 1;
        if (c == ':') {
            property.value = line.substr(i + 1);
            return true;
        }
    }
    return false;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes in place: the decoded text is never longer, and each byte is read before its
// place is written.
void DecodeQuotedPrintable(std::string& text)
{
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool escape = text[i] == '=' && i + 2 < text.size();
        const int high = escape ? HexDigit(text[i + 1]) : -1;
        const int low = escape ? HexDigit(text[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
            text[out++] = static_cast<char>(high * 16 + low);
            i += 2;
        } else if (!(text[i] == '=' && i + 1 == text.size())) {  // a soft line break left at the end
            text[out++] = text[i];
        }
    }
    text.resize(out);
}

bool IsValidUtf8(std::string_view text)
{
    const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    for (size_t i = SkipAscii(text, 0); i < text.size(); i = SkipAscii(text, i)) {
        // Most characters of a Japanese card: three bytes from E1 to EF (but ED, which has
        // surrogates) and two that go on. Others are looked at in full.
        while (i + 2 < text.size() && byte(i) >= 0xE1 && byte(i) <= 0xEF && byte(i) != 0xED &&
               (byte(i + 1) & 0xC0) == 0x80 && (byte(i + 2) & 0xC0) == 0x80)
            i += 3;
        if (i == text.size() || byte(i) < 0x80) continue;
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// The text with every byte that is not UTF-8 replaced by U+FFFD.
std::string RepairUtf8(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        out += length ? text.substr(i, length) : kReplacement;
        i += length ? length : 1;
    }
    return out;
}

std::string ConvertWithIconv(const std::string& bytes, const std::string& charset)
{
    iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return RepairUtf8(bytes);  // a charset this system lacks
    std::string out;
    std::string input = bytes;
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            out += kReplacement;  // a byte the charset does not have
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

// Bytes in a stated charset as UTF-8. Shift-JIS in all its names reads as CP932, the
// superset the address book itself uses.
std::string ToUtf8(std::string bytes, const std::string& charset)
{
    // Without a charset, older phones wrote Shift-JIS: bytes that are not UTF-8 say so.
    if (charset.empty()) return IsValidUtf8(bytes) ? bytes : DecodeCp932(bytes);
    const std::string name = Upper(charset);
    if (name == "SHIFT_JIS" || name == "SHIFT-JIS" || name == "SJIS" || name == "CP932" ||
        name == "WINDOWS-31J" || name == "MS_KANJI" || name == "X-SJIS")
        return DecodeCp932(bytes);
    if (name == "UTF-8" || name == "UTF8" || name == "US-ASCII") return RepairUtf8(bytes);
    // iconv lets some aliases of UTF-8 pass bytes that are not UTF-8 (old five-byte forms).
    return RepairUtf8(ConvertWithIconv(bytes, name));
}

// Removes the backslash escapes of a text value (\n and \N are line breaks). vCard 2.1 has
// no escapes but the one of a semicolon inside a structured value: a 2.1 text keeps its
// backslashes (a path such as C:\temp\new).
void AppendUnescaped(std::string& out, std::string_view text, bool v21)
{
    if (v21 || text.find('\\') == std::string_view::npos) {
        out += text;
        return;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out.push_back(next == 'n' || next == 'N' ? '\n' : next);
        } else {
            out.push_back(text[i]);
        }
    }
}

std::string Unescape(std::string_view text, bool v21 = false)
{
    std::string out;
    AppendUnescaped(out, text, v21);
    return out;
}

// The components of a structured value (N, ADR), split at unescaped semicolons. The list is
// split again for every value, its strings keeping their room.
class Components {
public:
    void Split(std::string_view text, bool v21)
    {
        count_ = 0;
        if (text.find('\\') == std::string_view::npos) {
            // The usual value: no escapes, parts cut at every semicolon.
            for (size_t start = 0;;) {
                const size_t end = text.find(';', start);
                Add().assign(text.substr(start, end - start));
                if (end == std::string_view::npos) return;
                start = end + 1;
            }
        }
        std::string* part = &Add();
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && (!v21 || text[i + 1] == ';')) {
                part->append(text.substr(v21 ? i + 1 : i, v21 ? 1 : 2));
                ++i;
            } else if (text[i] == ';') {
                part = &Add();
            } else {
                part->push_back(text[i]);
            }
        }
        if (!v21)
            for (size_t k = 0; k < count_; ++k) parts_[k] = Unescape(parts_[k]);
    }
    size_t size() const { return count_; }
    // The component, or an empty text past the last one.
    const std::string& operator[](size_t index) const
    {
        static const std::string empty;
        return index < count_ ? parts_[index] : empty;
    }

private:
    std::string& Add()
    {
        if (count_ == parts_.size()) parts_.emplace_back();
        std::string& part = parts_[count_++];
        part.clear();
        return part;
    }
    std::vector<std::string> parts_;
    size_t count_ = 0;
};

void MakeOneLine(std::string& text)
{
    // Every byte written back, so that the loop runs many bytes at a time.
    for (char& c : text) c = c == '\n' || c == '\r' ? ' ' : c;
}

std::string OneLine(std::string text)
{
    MakeOneLine(text);
    return text;
}

// out = OneLine(Unescape(text, v21)), in out's own room; mayBreak false says the text can
// hold no line end, even unescaped.
void AssignOneLine(std::string& out, std::string_view text, bool v21, bool mayBreak)
{
    out.clear();
    AppendUnescaped(out, text, v21);
    if (mayBreak) MakeOneLine(out);
}

// 1999-12-25, 19991225, 1999-12-25T10:00:00 and --1225 (no year) as the address book's
// eight bytes; anything else as it stands.
std::string BirthdayText(const std::string& value)
{
    std::string digits;
    for (char c : value) {
        if (c == 'T') break;
        if (c != '-') digits.push_back(c);
    }
    const bool allDigits = !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                                          [](char c) { return c >= '0' && c <= '9'; });
    if (allDigits && digits.size() == 8) return digits;
    if (allDigits && digits.size() == 4 && value.rfind("--", 0) == 0) return "--" + digits;
    return value;
}

bool HasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The address line of an ADR value (post office box; extended; street; locality; region;
// postal code; country). A Japanese address runs from the prefecture down without blanks,
// the building after a blank; others keep their own order, parts separated by commas.
void AssignAddressLine(std::string& out, const Components& parts)
{
    const std::string& box = parts[0];
    const std::string& extended = parts[1];
    const std::string& street = parts[2];
    const std::string& locality = parts[3];
    const std::string& region = parts[4];
    std::string_view country = parts[6];
    if (country == "日本" || EqualsUpper(country, "JAPAN") || EqualsUpper(country, "JP")) country = {};
    if (HasNonAscii(street) || HasNonAscii(locality) || HasNonAscii(region))
        JoinNonEmptyInto(out, {region + locality + street, extended, box, country}, " ");
    else
        JoinNonEmptyInto(out, {box, extended, street, locality, region, country}, ", ");
}

// Puts the note lines into the four note slots, a line too long for one slot going on in
// the next; true when some text is left over.
bool FillNotes(std::string_view notes, AddressFields& fields, int width)
{
    int slot = 0;
    bool left = false;
    size_t start = 0;
    while (start <= notes.size() && !notes.empty()) {
        size_t end = notes.find('\n', start);
        if (end == std::string_view::npos) end = notes.size();
        std::string_view line = notes.substr(start, end - start);
        start = end + 1;
        while (true) {
            if (slot == kVcardNoteSlots) {
                left = left || !line.empty();
                break;
            }
            std::string& field = fields.values[static_cast<int>(AddressField::Notes1) + slot++];
            field = CutToWidth(line, width);
            line.remove_prefix(field.size());
            if (line.empty() || field.empty()) break;
        }
    }
    return left;
}

// The byte widths of the record's slots, looked up once.
const std::array<int, kAddressFieldCount>& SlotWidths()
{
    static const std::array<int, kAddressFieldCount> widths = [] {
        std::array<int, kAddressFieldCount> w{};
        for (int i = 0; i < kAddressFieldCount; ++i) w[i] = SlotWidth(static_cast<AddressField>(i));
        return w;
    }();
    return widths;
}

// The name of a property in words for the report.
std::string_view PropertyWords(std::string_view name)
{
    // Views: their lengths are known, no name is measured while it is looked up.
    static constexpr std::pair<std::string_view, std::string_view> words[] = {
        {"EMAIL", "メール"},       {"URL", "URL"},       {"ORG", "所属"},
        {"TITLE", "役職"},         {"ROLE", "役割"},     {"PHOTO", "写真"},
        {"NICKNAME", "愛称"},      {"IMPP", "チャット"}, {"CATEGORIES", "分類"},
        {"ANNIVERSARY", "記念日"}, {"GEO", "位置"},      {"LOGO", "ロゴ"},
        {"SOUND", "音声"},         {"KEY", "鍵"},        {"RELATED", "関係者"},
        {"LANG", "言語"},          {"AGENT", "代理人"},
    };
    for (const auto& [property, text] : words)
        if (name == property) return text;
    return name;
}

bool Ignored(std::string_view name)
{
    static constexpr std::string_view ignored[] = {
        "VERSION",   "PRODID", "UID", "REV",    "KIND",    "SOURCE", "CLIENTPIDMAP", "X-ABUID",
        "X-ABLABEL", "XML",    "TZ",  "MAILER", "PROFILE", "NAME",   "CLASS",        "GENDER"};
    return std::find_if(std::begin(ignored), std::end(ignored),
                        [name](std::string_view n) { return name == n; }) != std::end(ignored);
}

bool IsDigits(std::string_view text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A birthday whose year the card says to leave out (X-APPLE-OMIT-YEAR names the stand-in
// year written in its place): the record's yearless form --MMDD.
std::optional<std::string> YearlessBirthday(const std::string& birthday, const std::string& omittedYear)
{
    if (birthday.size() != 8 || !IsDigits(birthday) || birthday.substr(0, 4) != omittedYear)
        return std::nullopt;
    return "--" + birthday.substr(4);
}

// A reading given as family and given name with a separator (SORT-AS "たなか,じろう", a
// phone's "あんどう;ろいど", the components of SOUND;X-IRMC-N): the parts joined by one blank.
std::string ReadingOfParts(std::string_view text)
{
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(",;", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        if (!part.empty()) out += (out.empty() ? "" : " ") + std::string(part);
        start = end + 1;
    }
    return out;
}

// A number is taken as a phone unless its types say it is only a fax, pager, modem or the
// like; the words for the report then say what it is.
std::optional<std::string> NotAPhone(const Property& property)
{
    static constexpr std::pair<std::string_view, std::string_view> others[] = {{"FAX", "FAX"},
                                                                               {"PAGER", "ポケベル"},
                                                                               {"MODEM", "モデム"},
                                                                               {"BBS", "BBS"},
                                                                               {"TEXTPHONE", "文字電話"}};
    if (property.HasParam("TYPE", "VOICE") || property.HasParam("TYPE", "CELL")) return std::nullopt;
    for (const auto& [type, words] : others)
        if (property.HasParam("TYPE", type)) return std::string(words);
    return std::nullopt;
}

// What one card holds, property by property. Cards embedded in it (AGENT) are read as cards
// of their own by the parser.
class CardReader {
public:
    // checkFields: also list what the record cannot hold (the listing pass).
    explicit CardReader(bool checkFields) : checkFields_(checkFields) {}

    // Reads the property's value in place.
    void Take(Property& property, std::vector<VcardContact>& embedded)
    {
        // A view compares its length first: most names are told apart without reading them.
        const std::string_view name = property.name;
        std::string_view value = property.value;
        bool decoded = false;
        if (property.HasParam("ENCODING", "QUOTED-PRINTABLE") ||
            property.HasParam("TYPE", "QUOTED-PRINTABLE")) {
            property.decoded.assign(value);
            DecodeQuotedPrintable(property.decoded);
            value = property.decoded;
            decoded = true;
        }
        if (const std::string charset = property.Param("CHARSET"); !charset.empty() || !IsValidUtf8(value)) {
            property.decoded = ToUtf8(std::string(value), charset);
            value = property.decoded;
            decoded = true;
        }
        // A line of the file holds no line end: only decoding or an escape can put one in.
        const bool mayBreak = decoded || value.find('\\') != std::string_view::npos;
        AddressFields& f = contact_.fields;
        const bool v = v21_;
        if (name == "VERSION") {
            v21_ = value.rfind("2.", 0) == 0;
        } else if (name == "FN") {
            if (fn_.empty()) AssignOneLine(fn_, value, v, mayBreak);
        } else if (name == "N") {
            parts_.Split(value, v);
            JoinNonEmptyInto(nameFromN_, {parts_[0], parts_[1]}, " ");
            if (mayBreak) MakeOneLine(nameFromN_);
            if (const std::string sortAs = property.Param("SORT-AS", ","); !sortAs.empty())
                sortAs_ = OneLine(ReadingOfParts(ToUtf8(sortAs, property.Param("CHARSET"))));
        } else if (name == "SORT-STRING") {
            // vCard 3.0's reading of the whole name.
            if (sortAs_.empty()) sortAs_ = OneLine(ReadingOfParts(Unescape(value, v)));
        } else if (name == "X-PHONETIC-LAST-NAME" || name == "X-FURIGANA-LAST-NAME") {
            AssignOneLine(phoneticLast_, value, v, mayBreak);
        } else if (name == "X-PHONETIC-FIRST-NAME" || name == "X-FURIGANA-FIRST-NAME") {
            AssignOneLine(phoneticFirst_, value, v, mayBreak);
        } else if (name == "SOUND" && property.HasParam("TYPE", "X-IRMC-N")) {
            // Japanese phones write the reading of N this way, in its components.
            parts_.Split(value, v);
            JoinNonEmptyInto(irmcReading_, {parts_[0], parts_[1]}, " ");
            if (mayBreak) MakeOneLine(irmcReading_);
        } else if (name == "TEL") {
            AssignOneLine(number_, value, v, mayBreak);
            TakePhone(property, number_);
        } else if (name == "ADR") {
            if (addresses_++ > 0) {
                Report({"2番目からの住所"});
                return;
            }
            parts_.Split(value, v);
            f[AddressField::PostalCode] = parts_[5];
            if (mayBreak) MakeOneLine(f[AddressField::PostalCode]);
            AssignAddressLine(f[AddressField::Address], parts_);
            if (mayBreak) MakeOneLine(f[AddressField::Address]);
        } else if (name == "LABEL") {
            if (label_.empty()) AssignOneLine(label_, value, v, mayBreak);
        } else if (name == "BDAY") {
            AssignOneLine(number_, value, v, mayBreak);
            const std::string birthday = BirthdayText(number_);
            const auto yearless = YearlessBirthday(birthday, property.Param("X-APPLE-OMIT-YEAR"));
            f[AddressField::Birthday] = yearless ? *yearless : birthday;
        } else if (name == "NOTE") {
            if (!notes_.empty()) notes_ += '\n';
            const size_t start = notes_.size();
            AppendUnescaped(notes_, value, v);
            std::replace(notes_.begin() + static_cast<std::ptrdiff_t>(start), notes_.end(), '\r', ' ');
        } else if (name == "X-TOMOKA-ID") {
            AssignOneLine(f[AddressField::Id], value, v, mayBreak);
        } else if (name == "X-TOMOKA-BIRTHDAY") {
            AssignOneLine(f[AddressField::Birthday], value, v, mayBreak);
        } else if (name == "X-TOMOKA-CARDS") {
            parts_.Split(value, v);
            // Another program may have written the three marks back as one escaped text.
            if (parts_.size() == 1) {
                const std::string whole = parts_[0];
                parts_.Split(whole, v);
            }
            f[AddressField::CardMark1] = parts_[0];
            f[AddressField::CardMark2] = parts_[1];
            f[AddressField::CardMark3] = parts_[2];
        } else if (name == "AGENT" && Unescape(value, v).find("BEGIN:VCARD") != std::string::npos) {
            // A vCard 3.0 AGENT holds its card as one escaped text.
            for (VcardContact& agent : ParseVcards(Unescape(value, v))) embedded.push_back(std::move(agent));
        } else if (name == "AGENT" && value.empty()) {
            // vCard 2.1 writes the agent's card on the lines that follow.
        } else if (!Ignored(name) && name.rfind("X-", 0) != 0) {
            const bool binary = name == "PHOTO" || name == "LOGO" || name == "SOUND" || name == "KEY";
            if (checkFields_ && binary) {
                Report({PropertyWords(name)});
            } else if (checkFields_) {
                AssignOneLine(text_, value, v, mayBreak);
                Report({PropertyWords(name), " ", LeftChars(text_, 40)});
            }
        }
    }

    // The card, kept until the reader starts its next card (in the same strings).
    VcardContact& Finish()
    {
        const bool checkFields = checkFields_;
        AddressFields& f = contact_.fields;
        f[AddressField::Name] = fn_.empty() ? nameFromN_ : fn_;
        std::string& furigana = f[AddressField::Furigana];
        JoinNonEmptyInto(furigana, {phoneticLast_, phoneticFirst_}, " ");
        if (furigana.empty()) furigana = !irmcReading_.empty() ? irmcReading_ : sortAs_;
        // A printed address label stands in for an address the card does not give in parts.
        if (addresses_ == 0 && !label_.empty()) f[AddressField::Address] = label_;
        const std::array<int, kAddressFieldCount>& widths = SlotWidths();
        if (FillNotes(notes_, f, widths[static_cast<int>(AddressField::Notes1)]))
            Report({"備考の入りきらない部分"});
        for (int i = 0; i < kAddressFieldCount && checkFields; ++i) {
            const auto field = static_cast<AddressField>(i);
            const Cp932Measure measure = MeasureCp932(f.values[i]);
            if (!measure.encodable) Report({FieldLabel(field), "の保存できない文字"});
            if (measure.width > widths[i]) Report({FieldLabel(field), "の長い部分"});
        }
        return contact_;
    }

    // Ready for the next card, the strings keeping their room.
    void Start()
    {
        for (std::string& value : contact_.fields.values) value.clear();
        for (std::string& text : contact_.notHeld) spareTexts_.push_back(std::move(text));
        contact_.notHeld.clear();
        for (std::string* text :
             {&fn_, &nameFromN_, &sortAs_, &irmcReading_, &phoneticLast_, &phoneticFirst_, &notes_, &label_})
            text->clear();
        phones_ = addresses_ = 0;
        v21_ = false;
    }

private:
    // Lists what the card loses, once, in a text of the parts joined.
    void Report(std::initializer_list<std::string_view> parts)
    {
        text_.clear();
        for (const std::string_view part : parts) text_ += part;
        std::vector<std::string>& notHeld = contact_.notHeld;
        if (std::find(notHeld.begin(), notHeld.end(), text_) != notHeld.end()) return;
        // A string of an earlier card's list keeps its room.
        if (spareTexts_.empty()) {
            notHeld.push_back(text_);
        } else {
            notHeld.push_back(std::move(spareTexts_.back()));
            spareTexts_.pop_back();
            notHeld.back() = text_;
        }
    }

    void TakePhone(const Property& property, std::string& number)
    {
        // A tel: URI of vCard 4.0; a value marked as text is taken as it stands.
        if (!property.HasParam("VALUE", "TEXT") && EqualsUpper(std::string_view(number).substr(0, 4), "TEL:"))
            number.erase(0, 4);
        AddressFields& f = contact_.fields;
        if (const auto other = NotAPhone(property)) {
            if (checkFields_) Report({*other, " ", number});
        } else if (phones_ < 2)
            f[phones_++ == 0 ? AddressField::Phone1 : AddressField::Phone2] = number;
        else
            Report({"3番目からの電話 ", number});
    }

    VcardContact contact_;
    std::string fn_, nameFromN_, sortAs_, irmcReading_, phoneticLast_, phoneticFirst_, notes_, label_;
    std::string number_;  // a phone number or birthday being read
    std::string text_;    // a text being put together
    std::vector<std::string> spareTexts_;
    Components parts_;
    int phones_ = 0;
    int addresses_ = 0;
    bool v21_ = false;
    bool checkFields_;
};

// A logical line longer than this (a huge photo, a hostile file) is cut here: no address
// field needs more, and the cards are read in constant memory.
constexpr size_t kMaxLogicalLine = 1 << 20;

}  // namespace

bool IsEmptyCard(const VcardContact& contact)
{
    for (const std::string& value : contact.fields.values)
        if (!value.empty()) return false;
    return true;
}

struct VcardParser::State {
    VcardReceiver receiver;
    bool checkFields = true;
    // The first openCards read the card being read and the cards embedded in it; the others
    // are kept for their room.
    std::vector<CardReader> cards;
    size_t openCards = 0;
    std::vector<VcardContact> embedded;
    Property property;       // the line being read
    std::string pending;     // the logical line read so far
    int pendingQp = -1;      // whether pending is quoted-printable: -1 until asked
    size_t pendingHead = 0;  // the length of its first line
    bool qpJoined = false;   // pending went on after a quoted-printable soft line break
    bool stopped = false;
    bool firstLine = true;

    void Deliver(VcardContact&& contact)
    {
        if (!stopped && !receiver(std::move(contact))) stopped = true;
    }

    void FinishCard()
    {
        VcardContact& done = cards[openCards - 1].Finish();
        --openCards;
        Deliver(std::move(done));
    }

    void Process(std::string_view logical)
    {
        if (!SplitContentLine(logical, property)) return;
        const std::string_view name = property.name;
        const bool isCard = (name == "BEGIN" || name == "END") && EqualsUpper(property.value, "VCARD");
        if (isCard && name == "BEGIN") {
            // A card inside a card (the AGENT of vCard 2.1) is read as a card of its own.
            if (openCards == cards.size()) cards.emplace_back(checkFields);
            cards[openCards++].Start();
            return;
        }
        if (isCard) {
            if (openCards > 0) FinishCard();
            return;
        }
        if (openCards == 0) return;
        cards[openCards - 1].Take(property, embedded);
        for (VcardContact& agent : embedded) Deliver(std::move(agent));
        embedded.clear();
    }

    // Asked only at a line end of "=": the text read on after the first line has not changed it.
    bool PendingIsQuotedPrintable()
    {
        if (pendingQp < 0) pendingQp = IsQuotedPrintable(std::string_view(pending).substr(0, pendingHead));
        return pendingQp > 0;
    }

    static bool IsQuotedPrintable(std::string_view line)
    {
        // Only the name and parameters before the value's colon count (the word has no colon:
        // a text that runs on past it is never the word).
        constexpr std::string_view kWord = "QUOTED-PRINTABLE";
        for (size_t at = 0; at < line.size() && line[at] != ':'; ++at)
            if ((line[at] == '=' || line[at] == ';') && EqualsUpper(line.substr(at + 1, kWord.size()), kWord))
                return true;
        return false;
    }

    void Append(std::string_view text)
    {
        const size_t room = kMaxLogicalLine - std::min(kMaxLogicalLine, pending.size());
        pending.append(text.substr(0, room));
    }

    void Flush()
    {
        if (!pending.empty()) Process(pending);
        pending.clear();
        qpJoined = false;
    }
};

VcardParser::VcardParser(VcardReceiver receiver, bool checkFields) : state_(std::make_unique<State>())
{
    state_->receiver = std::move(receiver);
    state_->checkFields = checkFields;
}

VcardParser::~VcardParser() = default;

bool VcardParser::Line(std::string_view line)
{
    State& s = *state_;
    // Some programs (Outlook's export among them) put a UTF-8 byte order mark in front.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (s.firstLine && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    s.firstLine = false;
    // Empty lines mean nothing; skipping them also reads the CR CR LF ends some phones write.
    if (line.empty() || s.stopped) return !s.stopped;
    if (!s.pending.empty() && !s.qpJoined && (line[0] == ' ' || line[0] == '\t')) {
        s.Append(line.substr(1));  // a folded line goes on
    } else if (!s.pending.empty() && s.pending.back() == '=' && s.PendingIsQuotedPrintable()) {
        s.pending.pop_back();  // a quoted-printable soft line break
        s.Append(line);
        s.qpJoined = true;
    } else {
        s.Flush();
        s.Append(line);
        s.pendingQp = -1;
        s.pendingHead = s.pending.size();
    }
    return !s.stopped;
}

bool VcardParser::EndBeforeCard()
{
    State& s = *state_;
    // A quoted-printable soft line break would join the next line to this one.
    if (!s.pending.empty() && s.pending.back() == '=' && s.PendingIsQuotedPrintable()) return false;
    s.Flush();
    return s.openCards == 0 && !s.stopped;
}

bool VcardParser::Finish()
{
    State& s = *state_;
    s.Flush();
    // Cards without their END line are still read, the innermost first.
    while (s.openCards > 0 && !s.stopped) s.FinishCard();
    return !s.stopped;
}

std::vector<VcardContact> ParseVcards(std::string_view bytes)
{
    std::vector<VcardContact> contacts;
    VcardParser parser([&contacts](VcardContact&& contact) {
        contacts.push_back(std::move(contact));
        return true;
    });
    ForEachLine(bytes, [&parser](std::string_view line) { parser.Line(line); });
    parser.Finish();
    return contacts;
}
