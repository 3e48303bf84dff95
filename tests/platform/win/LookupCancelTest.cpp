// A host look-up cancelled in the instant its worker finishes: a cancel that says the look-up is over
// finds its answer already in the caller's buffer, so a socket freed after that cancel is never written.
#include "platform/win/Winsock.h"

#include "tests/platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace winsock {
extern std::atomic<void (*)(HANDLE)> gLookupLeftTableHook;
}

namespace {

using namespace winsock;

alignas(8) char gBuffer[MAXGETHOSTSTRUCT];
int gCancelResult = 0;
int gCancelError = 0;
bool gAnswerWritten = false;

// On the worker, where the caller's cancel would land once the task has left the table.
void CancelThere(HANDLE task) {
    gCancelResult = WSACancelAsyncRequest(task);
    gCancelError = WSAGetLastError();
    const auto* host = reinterpret_cast<const hostent*>(gBuffer);
    gAnswerWritten = host->h_addrtype == AF_INET && host->h_length == 4;
}

TEST(LookupCancel, ACancelThatFindsTheLookUpOverFindsItsAnswerWritten) {
    WSAData data{};
    ASSERT_EQ(WSAStartup(0x0101, &data), 0);
    int replies = 0;
    HWND window = AllocateHWnd([&](TMessage& m) { replies += m.Msg == WM_USER + 2; });
    std::memset(gBuffer, 0xAA, sizeof gBuffer);
    gLookupLeftTableHook = &CancelThere;
    HANDLE task = WSAAsyncGetHostByName(window, WM_USER + 2, "127.0.0.1", gBuffer, sizeof gBuffer);
    ASSERT_NE(task, nullptr);
    EXPECT_TRUE(wintest::PumpUntil([&] { return replies == 1; }));
    gLookupLeftTableHook = nullptr;
    EXPECT_EQ(gCancelResult, SOCKET_ERROR);
    EXPECT_EQ(gCancelError, WSAEALREADY);
    EXPECT_TRUE(gAnswerWritten) << "the cancel reported the look-up over before its answer was written";
    const auto* host = reinterpret_cast<const hostent*>(gBuffer);
    EXPECT_EQ(std::memcmp(host->h_addr_list[0], "\x7f\x00\x00\x01", 4), 0);
    DeallocateHWnd(window);
    WSACleanup();
}

} // namespace
