// The Winsock stand-in's calls outside the notifications: options, address texts, lookups, errors.
#include "platform/win/Winsock.h"

#include "tests/platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace winsock;

// Each test runs between one WSAStartup and one WSACleanup, so a test that starts Winsock again
// must clean up its own extra start-up.
class WinsockCalls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(WSAStartup(0x0101, &data_), 0); }
    void TearDown() override { WSACleanup(); }
    WSAData data_{};
};

TEST_F(WinsockCalls, StartupIsCountedAndReportsVersionOneOne) {
    EXPECT_EQ(data_.wVersion, 0x0101);
    WSAData second{};
    // A second start-up succeeds, and one cleanup undoes only that one; the socket call below
    // shows the fixture's start-up still holds.
    EXPECT_EQ(WSAStartup(0x0202, &second), 0);
    EXPECT_EQ(WSACleanup(), 0);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_NE(s, INVALID_SOCKET) << "one start-up is still held";
    closesocket(s);
    // A requested version of 0.0 is refused, and a null WSAData is refused with WSAEFAULT.
    EXPECT_EQ(WSAStartup(0x0000, &second), WSAVERNOTSUPPORTED);
    EXPECT_EQ(WSAStartup(0x0101, nullptr), WSAEFAULT);
}

// A plain TEST, not the fixture, so nothing has started Winsock: each call fails with
// WSANOTINITIALISED, and a cleanup with no start-up held returns SOCKET_ERROR.
TEST(WinsockStartup, CallsBeforeStartupFail) {
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(gethostbyname("localhost"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
}

TEST_F(WinsockCalls, LastErrorIsPerThreadAndSharedWithTheSystemError) {
    WSASetLastError(WSAECONNREFUSED);
    // The Winsock error and the system error are one value, so a value set through one is read
    // back through the other.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(WSAECONNREFUSED));
    int seen = -1;
    std::thread other([&] { seen = WSAGetLastError(); });
    other.join();
    // A new thread starts with no error, so the value is kept per thread.
    EXPECT_EQ(seen, 0);
}

struct AddressCase {
    const char* Text;
    winsock::u_long Expected; // host order
};

TEST_F(WinsockCalls, InetAddrForms) {
    const AddressCase cases[] = {
        {"10.0.0.1", 0x0A000001u},        {"239.1.2.3 : 5000", 0xEF010203u},
        {"255.255.255.255", 0xFFFFFFFFu}, {"127.1", 0x7F000001u},
        {"1.2.3", 0x01020003u},           {"0x7f.0.0.1", 0x7F000001u},
        {"010.0.0.1", 0x08000001u},       {"3232235777", 0xC0A80101u},
        {"256.1.1.1", INADDR_NONE},       {"1.2.3.4.5", INADDR_NONE},
        {"1.2.3.4x", INADDR_NONE},        {"", INADDR_NONE},
        {"host.example", INADDR_NONE},    {"1..2.3", INADDR_NONE},
        {"08.1.1.1", INADDR_NONE},        {"4294967296", INADDR_NONE},
        {"1.2.65536", INADDR_NONE},       {" 1.2.3.4", INADDR_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ntohl(inet_addr(c.Text)), c.Expected) << c.Text;
    EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);
}

TEST_F(WinsockCalls, InetNtoaRoundTrip) {
    in_addr a{};
    // The text goes in through inet_addr and inet_ntoa must give the same dotted text back.
    a.s_addr = inet_addr("192.168.100.254");
    EXPECT_STREQ(inet_ntoa(a), "192.168.100.254");
    // htons and ntohs are the same swap, so for one input both give equal results.
    EXPECT_EQ(htons(0x1234), ntohs(0x1234));
    EXPECT_EQ(ntohl(htonl(0x01020304u)), 0x01020304u);
    const u_short net = htons(0x1234);
    unsigned char bytes[2];
    std::memcpy(bytes, &net, 2);
    EXPECT_EQ(bytes[0], 0x12) << "network order is big-endian";
}

TEST_F(WinsockCalls, OptionsRoundTripAndReportBadArguments) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(s, INVALID_SOCKET);
    // All bits set, not 1: a boolean option takes any nonzero value as on and reads back as 1.
    const DWORD on = 0xFFFFFFFFu;
    int value = 0;
    int length = sizeof value;
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on), 0);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, 1);
    // getsockopt writes back the length it filled, 4 bytes for an int option.
    EXPECT_EQ(length, 4);
    ASSERT_EQ(setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on), 0);
    ASSERT_EQ(getsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, 1);
    const int size = 32768;
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size), 0);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, size) << "the size asked for reads back";
    const linger abort{1, 0};
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort), 0);
    linger back{};
    // Reset because the calls above left it at an int's size, and the linger structure is read
    // with its own size.
    length = sizeof back;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&back), &length), 0);
    EXPECT_EQ(back.l_onoff, 1);
    EXPECT_EQ(back.l_linger, 0);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, SOCK_STREAM);

    struct Bad {
        int Level;
        int Option;
        int Length;
        int Error;
    };
    // Each row fails its own way: an unknown option gives WSAENOPROTOOPT, an unknown level
    // WSAEINVAL, and a length shorter than the option's value (2 bytes for SO_LINGER or SO_RCVBUF,
    // 4 for a multicast membership) WSAEFAULT.
    const Bad bad[] = {
        {SOL_SOCKET, 0x7777, 4, WSAENOPROTOOPT},       {1234, SO_REUSEADDR, 4, WSAEINVAL},
        {SOL_SOCKET, SO_LINGER, 2, WSAEFAULT},         {SOL_SOCKET, SO_RCVBUF, 2, WSAEFAULT},
        {IPPROTO_IP, IP_ADD_MEMBERSHIP, 4, WSAEFAULT},
    };
    for (const auto& b : bad) {
        EXPECT_EQ(setsockopt(s, b.Level, b.Option, reinterpret_cast<const char*>(&on), b.Length),
                  SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), b.Error) << b.Level << "/" << b.Option;
    }
    // A 2-byte output cannot hold the 4-byte size, so the read fails instead of cutting the value
    // short.
    length = 2;
    EXPECT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&value), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    closesocket(s);
}

TEST_F(WinsockCalls, IoctlsAndControlCodes) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Keep-alive on, 30000 ms before the first probe and 1000 ms between probes.
    tcp_keepalive values{1, 30000, 1000};
    DWORD returned = 99;
    EXPECT_EQ(
        WSAIoctl(s, SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned, nullptr, nullptr), 0);
    // This control code gives nothing back, so the byte count is set to 0 over the 99 placed
    // before.
    EXPECT_EQ(returned, 0u);
    // 8 bytes is short of the three-field structure, so the call fails with WSAEFAULT.
    EXPECT_EQ(WSAIoctl(s, SIO_KEEPALIVE_VALS, &values, 8, nullptr, 0, &returned, nullptr, nullptr),
              SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    DWORD one = 1;
    // Receiving all packets is not supported and reports WSAEOPNOTSUPP.
    EXPECT_EQ(WSAIoctl(s, SIO_RCVALL, &one, sizeof one, nullptr, 0, &returned, nullptr, nullptr),
              SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEOPNOTSUPP);

    winsock::u_long arg = 1;
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &arg), 0);
    wintest::NoteWindow window;
    // Registering for notifications ties the socket to non-blocking mode, so the switch back to
    // blocking below is refused with WSAEINVAL.
    ASSERT_EQ(WSAAsyncSelect(s, window.Handle, wintest::kSocketMessage, FD_READ), 0);
    arg = 0;
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &arg), SOCKET_ERROR) << "a registered socket cannot block";
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // FIONREAD needs somewhere to write its count; a null argument fails with WSAEFAULT, and an
    // unknown command after it with WSAEINVAL.
    EXPECT_EQ(ioctlsocket(s, FIONREAD, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(ioctlsocket(s, 0x12345, &arg), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // A handle that no AllocateHWnd call returned is refused as a notification target.
    EXPECT_EQ(WSAAsyncSelect(s, reinterpret_cast<HWND>(0x42), wintest::kSocketMessage, FD_READ),
              SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    closesocket(s);
}

TEST_F(WinsockCalls, AddressArgumentsAreChecked) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // 8 bytes is shorter than a sockaddr_in, so the address is refused with WSAEFAULT.
    EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&sa), 8), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    // A family other than AF_INET is refused with WSAEAFNOSUPPORT.
    sa.sin_family = 23;
    EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    sockaddr_in name{};
    int length = sizeof name;
    EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&name), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL) << "an unbound socket has no name";
    sa.sin_family = AF_INET;
    // The port is left at 0, so the bind picks one, which getsockname then reports as nonzero.
    ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&sa), sizeof sa), 0);
    // A name buffer shorter than a sockaddr_in fails with WSAEFAULT; the full size below succeeds.
    length = 8;
    EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&name), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    length = sizeof name;
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&name), &length), 0);
    EXPECT_NE(name.sin_port, 0);
    // A datagram socket bound but never connected has no peer.
    EXPECT_EQ(getpeername(s, reinterpret_cast<sockaddr*>(&name), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
    // A null receive buffer gives WSAEFAULT and a negative send length WSAEINVAL, before any data
    // moves.
    EXPECT_EQ(recv(s, nullptr, 10, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    EXPECT_EQ(send(s, "x", -1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // An unknown socket type and an unknown family each fail with their own error.
    EXPECT_EQ(socket(AF_INET, 9, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAESOCKTNOSUPPORT);
    EXPECT_EQ(socket(23, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    closesocket(s);
}

TEST_F(WinsockCalls, LocalHostNameMapsToInterfaceAddresses) {
    char name[256];
    ASSERT_EQ(gethostname(name, sizeof name), 0);
    // A 1-byte buffer has no room for the name, so the call fails with WSAEFAULT.
    EXPECT_EQ(gethostname(name, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    ASSERT_EQ(gethostname(name, sizeof name), 0);
    hostent* host = gethostbyname(name);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->h_addrtype, AF_INET);
    EXPECT_EQ(host->h_length, 4);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    bool sawLoopback = false;
    for (char** a = host->h_addr_list; *a != nullptr; ++a) {
        in_addr address{};
        std::memcpy(&address.s_addr, *a, 4);
        const bool loopback = (ntohl(address.s_addr) >> 24) == 127;
        EXPECT_FALSE(sawLoopback && !loopback) << "non-loopback addresses come first";
        sawLoopback = sawLoopback || loopback;
    }
}

TEST_F(WinsockCalls, ServiceAndProtocolTables) {
    servent* http = getservbyname("http", "tcp");
    ASSERT_NE(http, nullptr);
    // s_port is stored in network order in a signed field, so it is made unsigned and then passed
    // through ntohs.
    EXPECT_EQ(ntohs(static_cast<u_short>(http->s_port)), 80);
    protoent* udp = getprotobyname("udp");
    ASSERT_NE(udp, nullptr);
    EXPECT_EQ(udp->p_proto, 17);
    EXPECT_EQ(getservbyname("no-such-service-here", "tcp"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSANO_DATA);
    EXPECT_EQ(getprotobyname("no-such-protocol"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSANO_DATA);
    // A dotted address looks up to a host whose first address is that same address.
    hostent* loop = gethostbyname("127.0.0.1");
    ASSERT_NE(loop, nullptr);
    in_addr first{};
    std::memcpy(&first.s_addr, loop->h_addr_list[0], 4);
    EXPECT_STREQ(inet_ntoa(first), "127.0.0.1");
    EXPECT_EQ(gethostbyname("name.that.does.not.exist.invalid"), nullptr);
    const int error = WSAGetLastError();
    // Which of the three errors comes back depends on the resolver, so any of them passes.
    EXPECT_TRUE(error == WSAHOST_NOT_FOUND || error == WSATRY_AGAIN || error == WSANO_DATA) << error;
}

// Adds a window that records each lookup reply: the task handle arrives in WParam, and the error
// and buffer length packed in LParam.
class AsyncLookup : public WinsockCalls {
protected:
    struct Reply {
        WPARAM Task = 0;
        LPARAM LParam = 0;
    };
    std::vector<Reply> replies_;
    // Built in the member initializer, before SetUp runs, and freed in the destructor, after
    // TearDown's WSACleanup.
    HWND window_ = AllocateHWnd([this](TMessage& m) {
        if (m.Msg == WM_USER + 2) replies_.push_back(Reply{m.WParam, m.LParam});
    });
    ~AsyncLookup() override { DeallocateHWnd(window_); }
};

TEST_F(AsyncLookup, NameLookupFillsTheBufferAndPostsItsReply) {
    alignas(8) char buffer[MAXGETHOSTSTRUCT];
    HANDLE task = WSAAsyncGetHostByName(window_, WM_USER + 2, "127.0.0.1", buffer, sizeof buffer);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !replies_.empty(); }));
    // The reply names the handle WSAAsyncGetHostByName returned, so a caller can match replies to
    // lookups.
    EXPECT_EQ(replies_[0].Task, reinterpret_cast<WPARAM>(task));
    EXPECT_EQ(WSAGETASYNCERROR(replies_[0].LParam), 0);
    // The reported length counts more than the hostent header alone.
    EXPECT_GT(WSAGETASYNCBUFLEN(replies_[0].LParam), sizeof(hostent));
    auto* host = reinterpret_cast<hostent*>(buffer);
    ASSERT_NE(host->h_addr_list[0], nullptr);
    EXPECT_EQ(std::memcmp(host->h_addr_list[0], "\x7f\x00\x00\x01", 4), 0);
    EXPECT_EQ(WSACancelAsyncRequest(task), SOCKET_ERROR) << "a finished lookup cannot be cancelled";
    EXPECT_EQ(WSAGetLastError(), WSAEALREADY) << "the handle was ours: the lookup is over, not unknown";
}

TEST_F(AsyncLookup, SmallBufferGivesNoBuffersWithTheSizeNeeded) {
    // 40 bytes, too small for the whole answer.
    alignas(8) char buffer[40];
    HANDLE task = WSAAsyncGetHostByName(window_, WM_USER + 2, "127.0.0.1", buffer, sizeof buffer);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !replies_.empty(); }));
    // The reply carries WSAENOBUFS and, in its length field, the size the answer needs, which is
    // more than the 40 given.
    EXPECT_EQ(WSAGETASYNCERROR(replies_[0].LParam), WSAENOBUFS);
    EXPECT_GT(WSAGETASYNCBUFLEN(replies_[0].LParam), sizeof buffer);
}

TEST_F(AsyncLookup, CancelledLookupNeverReplies) {
    alignas(8) char buffer[MAXGETHOSTSTRUCT];
    int cancelled = 0;
    // A cancel can lose the race with a lookup that has already finished, so the test counts the
    // cancels that returned 0 instead of expecting all five.
    for (int i = 0; i < 5; ++i) {
        HANDLE task = WSAAsyncGetHostByName(window_, WM_USER + 2, "127.0.0.1", buffer, sizeof buffer);
        ASSERT_NE(task, nullptr);
        if (WSACancelAsyncRequest(task) == 0) ++cancelled;
    }
    // The lookups not cancelled answer; the others never do, however long one waits after.
    ASSERT_TRUE(
        wintest::PumpUntil([&] { return replies_.size() >= static_cast<std::size_t>(5 - cancelled); }));
    // Another 300 ms of pumping: a cancelled lookup that still replied would push the count above
    // 5 - cancelled.
    wintest::PumpFor(300);
    EXPECT_EQ(replies_.size(), static_cast<std::size_t>(5 - cancelled)) << cancelled << " cancelled";
    // A handle no lookup returned gives WSAEINVAL, unlike the WSAEALREADY of a finished lookup.
    EXPECT_EQ(WSACancelAsyncRequest(reinterpret_cast<HANDLE>(0x7FFFFFF)), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // A null name fails at once: no task handle, and WSAEFAULT.
    EXPECT_EQ(WSAAsyncGetHostByName(window_, WM_USER + 2, nullptr, buffer, sizeof buffer), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

} // namespace
