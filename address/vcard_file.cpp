#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "address/csv_export_pieces.h"
#include "address/vcard.h"
#include "core/file_parts.h"
#include "core/line_file.h"

// Reading a file of cards in pieces, each ending at a line end. A piece that begins with the
// line "BEGIN:VCARD" can be parsed by a new parser while the pieces before it are still being
// read: when the parser of the piece before it ends with no card open, the new parser has read
// the piece exactly as that parser would have. Otherwise the piece is read again by that
// parser. The cards are given to the receiver in order, on the calling thread.

namespace {

constexpr std::string_view kCardStart = "BEGIN:VCARD";

// The cards a parser gave for one piece, one after another in one block of bytes (each text
// its length, then its bytes): written and read in order, the block costs little to hand from
// the thread that parsed it to the one that gives the cards.
class ParsedCards {
public:
    void Clear()
    {
        bytes_.clear();
        count_ = 0;
    }
    void Add(const VcardContact& contact)
    {
        for (const std::string& value : contact.fields.values) Put(value);
        PutLength(contact.notHeld.size());
        for (const std::string& text : contact.notHeld) Put(text);
        Put(contact.prepared);
        ++count_;
    }
    size_t Count() const { return count_; }

    // Reads the cards in order, each into the same contact (whose strings keep their room).
    class Reader {
    public:
        explicit Reader(const ParsedCards& cards) : bytes_(cards.bytes_) {}
        void Next(VcardContact& contact)
        {
            for (std::string& value : contact.fields.values) Take(value);
            contact.notHeld.resize(TakeLength());
            for (std::string& text : contact.notHeld) Take(text);
            Take(contact.prepared);
        }

    private:
        size_t TakeLength()
        {
            std::uint32_t length = 0;
            std::memcpy(&length, bytes_.data() + at_, sizeof length);
            at_ += sizeof length;
            return length;
        }
        void Take(std::string& text)
        {
            const size_t length = TakeLength();
            // Most texts of a card are empty (all but the record in the writing pass).
            if (length == 0)
                text.clear();
            else
                text.assign(bytes_.data() + at_, length);
            at_ += length;
        }
        std::string_view bytes_;
        size_t at_ = 0;
    };

private:
    void PutLength(size_t length)
    {
        const auto value = static_cast<std::uint32_t>(length);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Put(std::string_view text)
    {
        PutLength(text.size());
        bytes_.append(text);
    }
    std::string bytes_;
    size_t count_ = 0;
};

// A parser and the list its cards go to, each card prepared there.
struct PieceParser {
    PieceParser(const VcardFileReading& reading, bool checkFields)
        : parser(
              [this, &reading](VcardContact&& contact) {
                  if (reading.prepare) reading.prepare(contact);
                  into->Add(contact);
                  return true;
              },
              checkFields)
    {
    }
    ParsedCards* into = nullptr;
    VcardParser parser;
};

struct Piece {
    LineBuffer bytes;             // whole lines
    bool startsCard = false;      // its first line begins a card
    bool endsBeforeCard = false;  // the next piece starts a card
    bool last = false;            // the file ends after it
    bool failed = false;          // a read failed after it
    // Set by the thread that parsed it with a parser of its own.
    bool ahead = false;
    bool parsed = false;
    std::unique_ptr<PieceParser> parser;
    bool endedOutsideCards = false;
    ParsedCards cards;
};

// Feeds the piece's lines to the parser; true when the parser is left before the next
// piece's card with no card open.
bool ParsePiece(PieceParser& p, Piece& piece)
{
    p.into = &piece.cards;
    piece.cards.Clear();
    ForEachLine(piece.bytes.Bytes(), [&p](std::string_view line) { p.parser.Line(line); });
    // After a failed read the lines read are given, the line they end in is not ended.
    if (piece.last && !piece.failed) p.parser.Finish();
    return !piece.last && piece.endsBeforeCard && p.parser.EndBeforeCard();
}

// The position after the last line end of bytes at or after from that a reader can be sure
// of (a CR as the last byte may be the first half of a CR LF), or 0.
size_t AfterLastLineEnd(std::string_view bytes, size_t from)
{
    if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
    if (from >= bytes.size()) return 0;
    const size_t at = bytes.substr(from).find_last_of("\r\n");
    return at == std::string_view::npos ? 0 : from + at + 1;
}

// Where the last card of bytes begins at or after from: a whole line "BEGIN:VCARD" after a
// line end; 0 when there is none.
size_t LastCardStart(std::string_view bytes, size_t from)
{
    const std::string_view looked = bytes.substr(std::min(from, bytes.size()));
    for (size_t at = looked.rfind(kCardStart); at != std::string_view::npos;
         at = at > 0 ? looked.rfind(kCardStart, at - 1) : std::string_view::npos) {
        const size_t start = from + at;
        const size_t end = start + kCardStart.size();
        const bool wholeLine = end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n');
        if (start > 0 && wholeLine && (bytes[start - 1] == '\r' || bytes[start - 1] == '\n')) return start;
    }
    return 0;
}

// Cuts a file into pieces.
class PieceReader {
public:
    PieceReader(const std::string& path, size_t pieceBytes) : pieceBytes_(std::max<size_t>(pieceBytes, 1))
    {
        fd_ = OpenPlainFile(path, size_);
    }
    ~PieceReader()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    PieceReader(const PieceReader&) = delete;
    PieceReader& operator=(const PieceReader&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // More than one piece: worth parsing ahead.
    bool IsLarge() const { return size_ > static_cast<long long>(pieceBytes_); }
    bool AtEnd() const { return done_; }

    // The next piece into piece (whose bytes keep their room).
    void Next(Piece& piece)
    {
        // Read straight into the piece's room, which is never cleared first.
        LineBuffer& bytes = piece.bytes;
        std::swap(bytes, rest_);
        rest_.Clear();
        piece.startsCard = restStartsCard_;
        piece.endsBeforeCard = piece.last = piece.failed = false;
        for (;;) {
            const size_t had = bytes.Bytes().size();
            char* const room = bytes.Room(pieceBytes_);
            const ssize_t n = Read(room, pieceBytes_);
            bytes.Keep(room + std::max<ssize_t>(n, 0));
            if (n <= 0) {
                // The end of the file, or a failed read: what was read is given, the line the
                // failure cut is not.
                piece.failed = n < 0;
                if (piece.failed) bytes.Keep(bytes.Bytes().data() + AfterLastLineEnd(bytes.Bytes(), 0));
                piece.last = done_ = true;
                return;
            }
            if (bytes.Bytes().size() < pieceBytes_) continue;
            // Only the bytes just read are looked at (and a card's start the last read may have
            // cut), so that a huge line costs no more than its reading.
            const std::string_view view = bytes.Bytes();
            const size_t from = had > kCardStart.size() ? had - kCardStart.size() : 0;
            size_t cut = LastCardStart(view, from);
            restStartsCard_ = cut > 0;
            // A piece without a card's start (a huge card) ends at its last line end.
            if (cut == 0) cut = AfterLastLineEnd(view, from);
            if (cut == 0) continue;
            rest_.Append(view.substr(cut));
            bytes.Keep(view.data() + cut);
            piece.endsBeforeCard = restStartsCard_;
            return;
        }
    }

private:
    ssize_t Read(char* out, size_t size)
    {
        for (;;) {
            const ssize_t n = ::read(fd_, out, size);
            if (n >= 0 || errno != EINTR) return n;
        }
    }
    size_t pieceBytes_;
    int fd_ = -1;
    long long size_ = 0;
    LineBuffer rest_;  // the bytes after the last cut
    bool restStartsCard_ = true;
    bool done_ = false;
};

// The threads that parse pieces ahead: at most one for each core this process may run on (the
// calling thread mostly waits for them), none on one core.
unsigned AheadThreads(unsigned wanted)
{
    const auto count = static_cast<unsigned>(UsableProcessors());
    return count < 2 ? 0 : std::min(wanted, count);
}

// Pieces waiting to be parsed ahead, and the threads that parse them.
class AheadParsers {
public:
    AheadParsers(unsigned threads, const VcardFileReading& reading, bool checkFields)
        : reading_(reading), checkFields_(checkFields)
    {
        for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~AheadParsers()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }
    AheadParsers(const AheadParsers&) = delete;
    AheadParsers& operator=(const AheadParsers&) = delete;

    size_t Count() const { return threads_.size(); }
    bool Any() const { return !threads_.empty(); }

    void Add(Piece& piece)
    {
        piece.ahead = true;
        piece.parsed = false;
        {
            std::lock_guard lock(mutex_);
            waiting_.push_back(&piece);
        }
        wake_.notify_one();
    }
    void WaitFor(const Piece& piece)
    {
        std::unique_lock lock(mutex_);
        awaited_ = &piece;
        done_.wait(lock, [&piece] { return piece.parsed; });
        awaited_ = nullptr;
    }

private:
    void Work()
    {
        for (;;) {
            Piece* piece = nullptr;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quit_ || !waiting_.empty(); });
                if (quit_) return;
                piece = waiting_.front();
                waiting_.pop_front();
            }
            piece->parser = std::make_unique<PieceParser>(reading_, checkFields_);
            piece->endedOutsideCards = ParsePiece(*piece->parser, *piece);
            bool awaited = false;
            {
                std::lock_guard lock(mutex_);
                piece->parsed = true;
                awaited = awaited_ == piece;
            }
            // Only the piece the calling thread waits for wakes it.
            if (awaited) done_.notify_one();
        }
    }

    const VcardFileReading& reading_;
    bool checkFields_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Piece*> waiting_;
    const Piece* awaited_ = nullptr;  // the piece the calling thread waits for
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

VcardFileRead ReadVcardFile(const std::string& path, const VcardReceiver& receiver, bool checkFields,
                            const VcardFileReading& reading)
{
    PieceReader reader(path, reading.pieceBytes);
    if (!reader.IsOpen()) return VcardFileRead::NotOpened;
    // The pieces read and not yet given, oldest first; given pieces are kept for their room.
    // The threads parsing ahead end before the pieces go.
    std::deque<std::unique_ptr<Piece>> pieces, spare;
    AheadParsers ahead(reader.IsLarge() ? AheadThreads(reading.aheadThreads) : 0, reading, checkFields);
    const size_t inFlight = ahead.Count() + 1;
    // The parser the last piece given ended with, and whether it ended with no card open.
    std::unique_ptr<PieceParser> previous;
    bool previousOutside = true;
    VcardContact given;  // each card in turn
    for (;;) {
        while (pieces.size() < inFlight && !reader.AtEnd()) {
            std::unique_ptr<Piece> piece =
                spare.empty() ? std::make_unique<Piece>() : std::move(spare.back());
            if (!spare.empty()) spare.pop_back();
            reader.Next(*piece);
            piece->ahead = false;
            if (ahead.Any() && piece->startsCard) ahead.Add(*piece);
            pieces.push_back(std::move(piece));
        }
        if (pieces.empty()) return VcardFileRead::Done;
        Piece& piece = *pieces.front();
        if (piece.ahead) ahead.WaitFor(piece);
        if (piece.ahead && piece.startsCard && previousOutside) {
            previous = std::move(piece.parser);
            previousOutside = piece.endedOutsideCards;
        } else {
            // Not parsed ahead, or it goes on from a card the last piece left open: the parser
            // of the last piece reads on.
            if (!previous) previous = std::make_unique<PieceParser>(reading, checkFields);
            previousOutside = ParsePiece(*previous, piece);
        }
        ParsedCards::Reader cards(piece.cards);
        for (size_t i = 0; i < piece.cards.Count(); ++i) {
            cards.Next(given);
            if (!receiver(std::move(given))) return VcardFileRead::Stopped;
        }
        if (piece.last) return piece.failed ? VcardFileRead::Failed : VcardFileRead::Done;
        spare.push_back(std::move(pieces.front()));
        pieces.pop_front();
    }
}
