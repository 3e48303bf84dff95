// The connect dialog's address book ("address:port" lines, newest first) and its address and port
// checks.
#pragma once

#include "platform/core/Types.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

using TIPv4 = std::array<BYTE, 4>;

// Exactly four groups of one or more decimal digits, each at most 255, joined by '.', nothing after.
bool ParseDottedAddress(std::string_view text, TIPv4& address);
std::string DottedAddress(const TIPv4& address);

// A port the recorder can use: digits only, 1 to 65534 (the A/V connection takes the next one).
bool ValidPortText(std::string_view text);

std::string AddressBookEntry(const std::string& address, const std::string& port);
// Splits at the first ':'. A line without one (edited by hand) is all address; hasPort is then false.
void SplitAddressBookEntry(const std::string& line, std::string& address, std::string& port, bool& hasPort);
// Puts the entry on top unless the list holds that exact line; true when it was added.
bool AddAddressBookEntry(std::vector<std::string>& lines, const std::string& entry);

// A missing file is an empty book. Line ends of either platform are read. False, with the system's
// reason in `why` and no lines, when the file is there but cannot be read whole.
bool ReadAddressBook(const std::string& path, std::vector<std::string>& lines, std::string& why);
// Replaces the file; false, with the system's reason, when it cannot be written.
bool WriteAddressBook(const std::string& path, const std::vector<std::string>& lines, std::string& why);

// The book as a window holds it from its showing to its closing. A file that could not be read is never
// written over: the entries in it would be lost.
class TAddressBookFile {
public:
    // False, with Why(), when the file is there but could not be read; the book is then empty.
    bool Load(const std::string& path);
    // False, with Why(), when it cannot be written; an unread file is left as it is, without a reason.
    bool Save(const std::vector<std::string>& lines);
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Unreadable() const { return unreadable_; }
    const std::string& Path() const { return path_; }
    const std::string& Why() const { return why_; }

private:
    std::string path_;
    std::vector<std::string> lines_;
    bool unreadable_ = false;
    std::string why_;
};
