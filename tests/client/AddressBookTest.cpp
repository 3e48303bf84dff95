/*
 * Tests the client's address-book helpers with tables of cases: parsing a dotted IPv4 address,
 * checking port text, adding "address:port" lines to a list, splitting such lines back, and
 * reading and writing the book file. The file tests work in a temporary folder: they write the
 * book, compare its exact bytes, read it back, and then check that TAddressBookFile will not save
 * over a path it could not read. Each table row holds the expected result beside its input, so
 * SCOPED_TRACE or the streamed text names the row that fails.
 */
#include "client/AddressBook.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

TEST(ParseDottedAddress, FourGroupsOfAtMost255AndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        // This is compared only when ok is true, so the failing rows leave it value-initialised.
        TIPv4 address;
    };
    const Case cases[] = {
        {"192.168.0.10", true, {192, 168, 0, 10}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"010.001.000.009", true, {10, 1, 0, 9}},
        {"192.168.0.300", false, {}},
        {"10.0.0.1 ", false, {}},
        {" 10.0.0.1", false, {}},
        {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1..2.3", false, {}},
        {"1.2.3.", false, {}},
        {".1.2.3", false, {}},
        {"1.2.3.4a", false, {}},
        {"1.2.-3.4", false, {}},
        {"99999999999999999999.1.1.1", false, {}},
        {"", false, {}},
        {"recorder.local", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TIPv4 address{9, 9, 9, 9};
        EXPECT_EQ(ParseDottedAddress(c.text, address), c.ok);
        if (c.ok) {
            EXPECT_EQ(address, c.address);
        }
    }
}

// The accepted range is 1 to 65534: 65535 and 0 fail. "00080" passes, but "070000" fails because
// its value, 70000, is out of range. Signs and spaces anywhere fail.
TEST(ValidPortText, DigitsOnlyOneTo65534) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"5000", true},   {"1", true},      {"65534", true}, {"65535", false},
                          {"0", false},     {"", false},      {"-1", false},   {"+80", false},
                          {"50 00", false}, {"5000 ", false}, {"abc", false},  {"070000", false},
                          {"00080", true},  {"99999", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ValidPortText(c.text), c.ok) << c.text;
}

TEST(AddressBook, EntriesGoOnTopOnceAndSplitAtTheFirstColon) {
    std::vector<std::string> lines = {"10.0.0.9:5000"};
    EXPECT_TRUE(AddAddressBookEntry(lines, AddressBookEntry("10.1.2.3", "5000")));
    EXPECT_FALSE(AddAddressBookEntry(lines, AddressBookEntry("10.1.2.3", "5000")));
    EXPECT_TRUE(AddAddressBookEntry(lines, AddressBookEntry("10.1.2.3", "6000")));
    EXPECT_EQ(lines, (std::vector<std::string>{"10.1.2.3:6000", "10.1.2.3:5000", "10.0.0.9:5000"}));

    struct Case {
        const char* line;
        const char* address;
        const char* port;
        bool hasPort;
    };
    // Splitting happens at the first colon only, so "recorder:7000:x" keeps "7000:x" as its port.
    // A line with no colon sets hasPort false and leaves port as it was. An empty side of the
    // colon comes back as an empty string.
    const Case cases[] = {
        {"10.1.2.3:5000", "10.1.2.3", "5000", true},   {"recorder:7000:x", "recorder", "7000:x", true},
        {"hand-edited", "hand-edited", "keep", false}, {":5000", "", "5000", true},
        {"10.0.0.1:", "10.0.0.1", "", true},
    };
    for (const Case& c : cases) {
        // The port starts as "keep" so that a line without a colon can be seen to leave it
        // untouched.
        std::string address, port = "keep";
        bool hasPort = false;
        SplitAddressBookEntry(c.line, address, port, hasPort);
        EXPECT_EQ(address, c.address) << c.line;
        EXPECT_EQ(port, c.port) << c.line;
        EXPECT_EQ(hasPort, c.hasPort) << c.line;
    }
}

TEST(AddressBook, FileRoundTripAndForeignLineEnds) {
    TempDir dir;
    const std::string path = dir.File("ipaddress.lst");
    // The list starts with a stale entry, so the read of a missing file must clear it as well as
    // succeed.
    std::vector<std::string> read{"stale"};
    std::string why;
    EXPECT_TRUE(ReadAddressBook(path, read, why));
    EXPECT_TRUE(read.empty());
    const std::vector<std::string> lines = {"10.1.2.3:5000", "recorder.example:6000", ""};
    ASSERT_TRUE(WriteAddressBook(path, lines, why));
    // Every line is written with "\n", the empty last line included, so three lines give exactly
    // this text.
    EXPECT_EQ(ReadFileBytes(path), "10.1.2.3:5000\nrecorder.example:6000\n\n");
    ASSERT_TRUE(ReadAddressBook(path, read, why));
    EXPECT_EQ(read, lines);

    // This file has "\r\n" ends and no final newline; it must read as three lines with no carriage
    // returns.
    WriteFileBytes(path, "1.1.1.1:5000\r\n2.2.2.2:5002\r\nlast");
    ASSERT_TRUE(ReadAddressBook(path, read, why));
    EXPECT_EQ(read, (std::vector<std::string>{"1.1.1.1:5000", "2.2.2.2:5002", "last"}));

    // Writing into a folder that does not exist fails and puts the system's message in why.
    EXPECT_FALSE(WriteAddressBook(dir.File("no-folder/ipaddress.lst"), lines, why));
    EXPECT_EQ(why, "No such file or directory");
}

// What cannot be read is never written over: a folder where the book should be (unreadable for root
// too) and a file larger than any book.
TEST(AddressBook, AFileThatCannotBeReadIsKept) {
    TempDir dir;
    const std::string path = dir.File("ipaddress.lst");
    const struct {
        const char* name;
        std::function<void()> make;
        const char* why;
    } cases[] = {
        {"folder", [&] { std::filesystem::create_directory(path); }, "Is a directory"},
        {"too_large", [&] { WriteFileBytes(path, std::string((1 << 20) + 1, 'x')); }, "File too large"},
    };
    // In each case Load fails, marks the book unreadable, gives the reason and no lines. Save is
    // then refused, and it must leave no ".part" file behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        TAddressBookFile book;
        EXPECT_FALSE(book.Load(path));
        EXPECT_TRUE(book.Unreadable());
        EXPECT_EQ(book.Why(), c.why);
        EXPECT_TRUE(book.Lines().empty());
        EXPECT_FALSE(book.Save({"10.0.0.9:5000"}));
        EXPECT_FALSE(std::filesystem::exists(path + ".part"));
        // remove_all clears either the folder or the file, so the next case starts from an empty
        // path.
        std::filesystem::remove_all(path);
    }
    // Readable again: the same object reads and writes it.
    WriteFileBytes(path, "127.0.0.1:5730\n");
    TAddressBookFile book;
    ASSERT_TRUE(book.Load(path));
    // Save replaces the file's content: the one line loaded is not kept alongside the two lines
    // saved.
    EXPECT_TRUE(book.Save({"10.0.0.9:5000", "127.0.0.1:5730"}));
    EXPECT_EQ(ReadFileBytes(path), "10.0.0.9:5000\n127.0.0.1:5730\n");
}

} // namespace
