#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "address/address_record.h"

// Contact cards of the desktop's address books (RFC 6350 vCard 4.0, and 3.0 and 2.1 as
// older programs and phones write them) to and from the address book's fields (UTF-8).

// One card read from a file: the fields of one address, and what of the card the address
// book has no place for or cannot hold whole, in words for the user.
struct VcardContact {
    AddressFields fields;
    std::vector<std::string> notHeld;
    // What a reading's prepare step made of the card (see VcardFileReading).
    std::string prepared;
};

// True when the card gives none of the record's fields (a card with only an e-mail
// address): it is listed, not added.
bool IsEmptyCard(const VcardContact& contact);

// Takes each card as it is read; false stops the reading.
using VcardReceiver = std::function<bool(VcardContact&& contact)>;

// Reads cards from the lines of a file one at a time, so a file of any size is read in
// little memory. Folded lines, quoted-printable values and CHARSET parameters are
// understood; bytes that are not text in the stated charset become U+FFFD. A card inside
// a card (AGENT) is given as a card of its own, before the card that holds it.
class VcardParser {
public:
    // Without checkFields, little of what the record cannot hold is listed (for a reading
    // that only stores the cards).
    explicit VcardParser(VcardReceiver receiver, bool checkFields = true);
    ~VcardParser();
    VcardParser(const VcardParser&) = delete;
    VcardParser& operator=(const VcardParser&) = delete;

    // One line without its line end; false once the receiver asked to stop.
    bool Line(std::string_view line);
    // Gives the cards still open (a last card without its END line).
    bool Finish();
    // For a reading cut into pieces: the next line begins a card (no blank, tab or soft line
    // break can continue the line read so far), so that line is ended here. True when no card
    // is left open: a new parser then reads on from the next line as this one would.
    bool EndBeforeCard();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Every card of the bytes, in order.
std::vector<VcardContact> ParseVcards(std::string_view bytes);

enum class VcardFileRead { Done, Stopped, NotOpened, Failed };
// How a file is read: in pieces of about pieceBytes; pieces that begin with a card are parsed
// ahead by up to aheadThreads other threads (no more than the cores the process may run on).
// prepare, when given, is called for every card on the thread that parsed it, before the card
// is given to the receiver: work on a card that needs nothing but the card, its product left
// in the card's prepared bytes. The receiver then reads little that another core wrote.
struct VcardFileReading {
    size_t pieceBytes = 256 << 10;
    unsigned aheadThreads = 3;
    std::function<void(VcardContact& contact)> prepare;
};
// Streams the cards of a file to the receiver, in order, on the calling thread.
VcardFileRead ReadVcardFile(const std::string& path, const VcardReceiver& receiver, bool checkFields = true,
                            const VcardFileReading& reading = {});

// One vCard 4.0 card of the address, lines ended by CR LF and folded at 75 bytes. The
// address book's own fields without a vCard property (the ID, the card marks, a birthday
// that is not a date) go into X-TOMOKA- properties, so a card reads back the same.
std::string BuildVcard(const AddressFields& fields);
