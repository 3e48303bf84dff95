/*
 * Turns the simulator's command-line arguments into a RecSimOptions, fault settings included, and
 * supplies the usage text. ParseRecSimArgs reads the arguments once, left to right: a flag either
 * sets a field by itself or takes the next argument through its value lambda. Every number passes
 * through Number, directly or by way of Pair for "COMMAND:VALUE" texts and SizeList for comma
 * lists, so a bad or out-of-range value always raises EInvalidArgument naming the option. When a
 * flag repeats, the later value overwrites the earlier one, while the reply-fault flags collect
 * per command in faults.replies.
 */
#include "tools/recsim/SimOptions.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"

namespace recsim {

namespace {

// Parses `text` as a 64-bit integer and requires lo <= v <= hi, both ends included. A conversion
// failure from StrToInt64 is rethrown as EInvalidArgument, so callers deal with one exception type
// whose message names the option. Example: Number("--fps", "45", 0, 30) converts 45, fails the
// upper bound and throws "--fps: 45 is outside 0..30".
long long Number(const std::string& option, const std::string& text, long long lo, long long hi) {
    long long v = 0;
    try {
        v = StrToInt64(text);
    } catch (const EConvertError&) {
        throw EInvalidArgument(Format("%s: \"%s\" is not a number", option.c_str(), text.c_str()));
    }
    // The check runs on the full 64-bit value before any caller narrows it, so a DWORD or int
    // field never receives a wrapped value.
    if (v < lo || v > hi)
        throw EInvalidArgument(Format("%s: %lld is outside %lld..%lld", option.c_str(), v, lo, hi));
    return v;
}

// "CMD:N" pairs of the reply faults.
std::pair<DWORD, long long> Pair(const std::string& option, const std::string& text, long long hi) {
    // Splits at the first colon only. The command half is always limited to 0..0xFFFF and the
    // value half to 0..hi; for example "109:500" with hi 600000 yields {109, 500}. Text after a
    // second colon stays in the value half and goes to Number as it is.
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        throw EInvalidArgument(Format("%s: expected COMMAND:VALUE", option.c_str()));
    // The first member is the command half's range-checked number; some callers use it as a byte
    // count rather than a command, and it is still capped at 0xFFFF.
    return {static_cast<DWORD>(Number(option, text.substr(0, colon), 0, 0xFFFF)),
            Number(option, text.substr(colon + 1), 0, hi)};
}

// Splits a comma-separated list and parses each item as a size in 1..2^30, keeping their order.
// For example "100,250" gives {100, 250}.
std::vector<std::size_t> SizeList(const std::string& option, const std::string& list) {
    std::vector<std::size_t> sizes;
    std::size_t start = 0;
    // The loop leaves through the break after the last item. Using <= rather than < means an empty
    // list, or the empty item after a trailing comma, still reaches Number as empty text instead
    // of being skipped.
    while (start <= list.size()) {
        const std::size_t comma = list.find(',', start);
        const std::string item =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The lower bound of 1 rules out zero-sized pieces in both --split and --av-write-sizes.
        sizes.push_back(static_cast<std::size_t>(Number(option, item, 1, 1 << 30)));
        if (comma == std::string::npos) break;
        // Moves past the comma; after "100," this makes start equal to the size, so the loop runs
        // once more for the empty tail.
        start = comma + 1;
    }
    return sizes;
}

} // namespace

// Every element, the first included, is read as an option. `help` is cleared first and only set by
// --help or -h. Parsing goes on after it, so an unknown option or a bad value later in the list
// still throws. Options not given keep the defaults of RecSimOptions and SimFaults.
RecSimOptions ParseRecSimArgs(const std::vector<std::string>& args, bool& help) {
    RecSimOptions o;
    help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the argument after the flag: the pre-increment moves i onto the value, and the
        // loop's own ++i then moves past it. If the flag is last, it throws "<flag> needs a
        // value". The reference returned points into `args`.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw EInvalidArgument(Format("%s needs a value", a.c_str()));
            return args[++i];
        };
        // Binds the flag's name into Number's messages; it reads the value and range-checks it in
        // one call.
        auto num = [&](long long lo, long long hi) { return Number(a, value(), lo, hi); };
        // An alias for o.faults, so the fault flags below write straight into the options being
        // returned.
        SimFaults& f = o.faults;
        if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--port")
            o.port = static_cast<int>(num(0, 65534));
        else if (a == "--store")
            o.store = value();
        else if (a == "--newest-seconds")
            o.newestSeconds = static_cast<int>(num(1, 3600));
        else if (a == "--cameras") {
            // The 1..4 range gives the usual range message; the next line then narrows the
            // accepted values to exactly 1 or 4.
            o.cameras = static_cast<int>(num(1, 4));
            if (o.cameras != 1 && o.cameras != 4) throw EInvalidArgument("--cameras: 1 or 4");
        } else if (a == "--standard") {
            // Lower-casing makes "PAL", "Pal" and "pal" equal. ntsc maps to 1 and pal to 2; any
            // other text throws.
            const std::string s = LowerCase(value());
            if (s == "ntsc")
                o.standard = 1;
            else if (s == "pal")
                o.standard = 2;
            else
                throw EInvalidArgument("--standard: ntsc or pal");
        } else if (a == "--large")
            o.large = true;
        else if (a == "--fps")
            o.liveFps = static_cast<int>(num(0, 30));
        else if (a == "--quality")
            o.quality = static_cast<int>(num(10, 90));
        else if (a == "--side-data") {
            // The named pattern comes back as an optional; an unknown name leaves it empty and is
            // rejected on the next line.
            const auto pattern = recgen::SideDataPatternNamed(value());
            if (!pattern) throw EInvalidArgument("--side-data: gps, tacho, mixed or none");
            // Dereferenced only after the emptiness check above.
            o.sideData = *pattern;
        } else if (a == "--fast")
            o.realtime = false;
        else if (a == "--admin-password")
            o.adminPassword = value();
        else if (a == "--user-password")
            o.userPassword = value();
        else if (a == "--no-password-check")
            o.checkPassword = false;
        else if (a == "--sysinfo")
            o.sysinfoResult = static_cast<DWORD>(num(0, 0xFFFFFFFFLL));
        else if (a == "--heartbeat")
            o.heartbeat = static_cast<DWORD>(num(0, 0xFFFFFFFFLL));
        else if (a == "--removable")
            o.removableMedia = static_cast<DWORD>(num(0, 0xFFFFFFFFLL));
        else if (a == "--login-option") {
            // Pair caps A0 at 0xFFFF and A1 at 0xFFFFFFFF; "1:2" sets loginArg0 = 1 and loginArg1
            // = 2.
            const auto [a0, a1] = Pair(a, value(), 0xFFFFFFFFLL);
            o.loginArg0 = a0;
            o.loginArg1 = static_cast<DWORD>(a1);
        } else if (a == "--status")
            o.status = static_cast<DWORD>(num(0, 0xFFFFFFFFLL));
        else if (a == "--record-state")
            o.recordState = static_cast<DWORD>(num(0, 3));
        else if (a == "--reply-pause-play")
            o.replyPausePlay = true;
        else if (a == "--firmware-steps")
            o.firmwareSteps = static_cast<int>(num(0, 1000));
        else if (a == "--firmware-step-ms")
            o.firmwareStepMs = static_cast<int>(num(0, 60000));
        else if (a == "--firmware-close-ms")
            o.firmwareCloseMs = static_cast<int>(num(0, 600000));
        else if (a == "--multicast")
            o.multicast = value();
        else if (a == "--multicast-burst")
            o.multicastBurst = static_cast<int>(num(1, 1000));
        else if (a == "--unsolicited")
            o.unsolicitedEverySec = static_cast<int>(num(0, 3600));
        else if (a == "--log")
            o.logFile = value();
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--delay") {
            // "109:1500" holds 109's replies 1500 ms. operator[] creates the entry on first use,
            // so --delay, --silent and --result for the same command combine in one ReplyFault,
            // and a repeated --delay overwrites only the delay.
            const auto [cmd, ms] = Pair(a, value(), 600000);
            f.replies[cmd].delayMs = static_cast<int>(ms);
        } else if (a == "--silent")
            f.replies[static_cast<DWORD>(num(0, 0xFFFF))].silent = true;
        else if (a == "--result") {
            // The reply result may use the full DWORD range, unlike the command half, which Pair
            // caps at 0xFFFF.
            const auto [cmd, r] = Pair(a, value(), 0xFFFFFFFFLL);
            f.replies[cmd].result = static_cast<DWORD>(r);
        } else if (a == "--hold")
            f.holdReplies.insert(static_cast<DWORD>(num(0, 0xFFFF)));
        else if (a == "--slow-file") {
            // The piece size comes from Pair's command half, so it is 0..65535; zero is rejected
            // next, because a file cannot be sent in empty pieces. "512:50" sends 512-byte pieces
            // 50 ms apart.
            const auto [piece, ms] = Pair(a, value(), 60000);
            if (piece < 1) throw EInvalidArgument("--slow-file: pieces of at least 1 byte");
            // The gap is capped at 60000 ms by the Pair bound above.
            f.slowFilePiece = piece;
            f.slowFileGapMs = static_cast<int>(ms);
        } else if (a == "--stall-file") {
            // The byte count after which a file stops is likewise capped at 65535 by Pair's
            // command half; the pause may reach 600000 ms. "4096:0" stops each file after 4096
            // bytes with a pause of 0, which the help text describes as waiting until
            // release-stall.
            const auto [bytes, ms] = Pair(a, value(), 600000);
            // Zero is accepted here; the check above for --slow-file has no counterpart for this
            // count.
            f.stallFileAfter = static_cast<std::size_t>(bytes);
            f.stallFileMs = static_cast<int>(ms);
        } else if (a == "--stall-kind")
            f.stallFileKind = static_cast<DWORD>(num(0, 0xFFFF));
        else if (a == "--split")
            f.splitAt = SizeList(a, value());
        else if (a == "--split-gap")
            f.splitGapMs = static_cast<int>(num(0, 10000));
        else if (a == "--coalesce-file")
            f.coalesceFile = true;
        else if (a == "--file-before-reply")
            f.fileBeforeReply = true;
        else if (a == "--wait-file-ack")
            f.waitFileAck = true;
        else if (a == "--announce-extra")
            f.announceExtra = static_cast<DWORD>(num(0, 1 << 30));
        else if (a == "--announce-zero")
            f.announceZero = true;
        else if (a == "--close-mid-file")
            f.closeMidFile = static_cast<std::size_t>(num(0, 1LL << 40));
        else if (a == "--close-on")
            f.closeOnCommand = static_cast<DWORD>(num(0, 0xFFFF));
        else if (a == "--close-av-on")
            f.closeAvOnCommand = static_cast<DWORD>(num(0, 0xFFFF));
        else if (a == "--close-av-after")
            f.closeAvAfterFrames = static_cast<std::uint64_t>(num(0, 1LL << 40));
        else if (a == "--oversized-every")
            f.oversizedFrameEvery = static_cast<DWORD>(num(0, 1 << 30));
        else if (a == "--zero-size-every")
            f.zeroSizeFrameEvery = static_cast<DWORD>(num(0, 1 << 30));
        else if (a == "--garbage-every")
            f.garbageEvery = static_cast<DWORD>(num(0, 1 << 30));
        else if (a == "--garbage-bytes")
            f.garbageBytes = static_cast<std::size_t>(num(1, 1 << 20));
        else if (a == "--bad-header-every")
            f.badHeaderEvery = static_cast<DWORD>(num(0, 1 << 30));
        else if (a == "--truncated-jpeg-every")
            f.truncatedJpegEvery = static_cast<DWORD>(num(0, 1 << 30));
        else if (a == "--bad-side-data-every")
            f.badSideDataEvery = static_cast<DWORD>(num(0, 1 << 30));
        else if (a == "--av-write-sizes")
            f.avWriteSizes = SizeList(a, value());
        else if (a == "--av-write-gap-us")
            f.avWriteGapUs = static_cast<int>(num(0, 1000000));
        else if (a == "--refuse")
            f.commandAccept = AcceptMode::Refuse;
        else if (a == "--ignore")
            f.commandAccept = AcceptMode::Ignore;
        else if (a == "--no-av-port")
            f.noAvPort = true;
        else if (a == "--firmware-total-zero")
            f.firmwareTotalZero = true;
        else if (a == "--frames-after-pause")
            f.framesAfterPause = static_cast<std::uint64_t>(num(0, 1 << 20));
        else if (a == "--hold-after")
            f.holdStreamAfterFrames = static_cast<std::uint64_t>(num(0, 1LL << 40));
        else if (a == "--drop-after")
            f.dropLinkAfterFrames = static_cast<std::uint64_t>(num(0, 1LL << 40));
        else if (a == "--mute")
            f.mute = true;
        else if (a == "--stop-reading-on")
            f.stopReadingOn = static_cast<DWORD>(num(0, 0xFFFF));
        else if (a == "--bad-magic-every")
            f.badMagicEvery = static_cast<DWORD>(num(0, 1 << 30));
        else if (a == "--junk-every")
            f.junkEvery = static_cast<DWORD>(num(0, 1 << 30));
        else if (a == "--junk-bytes")
            f.junkBytes = static_cast<std::size_t>(num(1, 1 << 20));
        else if (a == "--strays-after-login")
            f.straysAfterLogin = true;
        else if (a == "--huge-announcement")
            f.hugeAnnouncement = static_cast<std::size_t>(num(0, 1 << 28));
        else if (a == "--control")
            o.control = true;
        else
            throw EInvalidArgument(Format("unknown option %s (see --help)", a.c_str()));
    }
    // `help` may be true alongside options that were parsed; what to do with both is left to the
    // caller.
    return o;
}

// Returns the usage text as a raw string, so it prints exactly as laid out. The defaults named in
// it are text only: the parser sets none of them, so they hold only while they match the member
// initialisers of RecSimOptions and SimFaults. Nothing in the code ties this list to the flags
// accepted by ParseRecSimArgs either, so a new flag needs an entry in both places.
std::string RecSimHelp() {
    // The --control words listed below are not parsed here; this parser only sets o.control for
    // them.
    return R"(usage: recsim [--port P] [--store DIR] [options]

A simulated recorder on 127.0.0.1: commands on port P (default 5000), A/V on P+1.
Port 0 picks a free pair and prints it. Runs until SIGINT or SIGTERM.

Recorder:
  --store DIR              recording store (avfiles/, databases, setup files); generated
                           into DIR when it holds no recordings, into a temporary folder
                           when not given
  --newest-seconds N       the newest recording of a generated store lasts N seconds
                           (default 60, as every other)
  --cameras 1|4            camera count (default 4)
  --standard ntsc|pal      video standard (default ntsc: 30 fps, 352 x 240)
  --large                  704-pixel pictures
  --fps N                  live frames per second per camera (default: full rate)
  --quality N              JPEG quality 10..90 (default 60)
  --side-data KIND         what the vehicle adds to every camera's frames beside lamps and
                           title: gps (default), tacho, mixed (GPS on cameras 1 and 3, tacho
                           on 2 and 4) or none; the live stream and a generated store
  --fast                   stream searched recordings and live frames without pacing
  --admin-password TEXT    administrator password (default 1234)
  --user-password TEXT     user password (default empty)
  --no-password-check      accept any password
  --sysinfo N              result of the 101 reply (default 3; 2 = an older recorder:
                           no backup spans, no remote transport; 1 = password-only log-in)
  --heartbeat N            arg0 of the 101 reply (default 1: heartbeat wanted)
  --removable N            arg1 of the 101 reply (default 1: CF/SD present)
  --login-option A0:A1     the 119 reply (default 1:1; 1:2 = password only)
  --status N               recorder status of the 109 reply (default 1)
  --record-state N         record state 0..3 of the 109 reply (default 0)
  --reply-pause-play       answer 123 and 124
  --firmware-steps N       upgrade progress messages (default 5)
  --firmware-step-ms MS    time between them (default 200)
  --firmware-close-ms MS   close this long after the upgrade finished (default 1000)
  --multicast A.B.C.D:PORT announce a multicast group after the log-in
  --multicast-burst N      after the log-in, N multicast announcements at once: groups
                           239.0.0.1, 239.0.0.2, ... on ports 6000, 6001, ...
  --unsolicited SECONDS    send an unsolicited unit this often (events, multicast,
                           stray replies and upgrade messages, files nobody asked
                           for, unknown types)
  --log FILE               one line per received packet
  --quiet                  no progress lines
  --control                read commands from standard input, one a line:
                             drop        drop the client (both connections)
                             drop-av     close the A/V connection
                             mute        hang: read, answer and send nothing
                             unmute      answer again
                             event4 N    end the client's remote work (event 4, N 1 or 2)
                             status N    answer 109 with status N from now on, and report it
                                         at once in a reply nobody asked for (2 and 3 stop
                                         the stream)
                             hold CMD    hold the replies to CMD from now on
                             release CMD send the held replies to CMD (and stop holding)
                             release     send every held reply (and stop holding)
                             release-one CMD  send the oldest held reply to CMD (the hold goes on)
                             release-stall    send the rest of a stalled file now (--stall-file)

Faults:
  --delay CMD:MS           hold the reply to CMD
  --silent CMD             never answer CMD
  --result CMD:N           answer CMD with result N
  --hold CMD               hold the replies to CMD (a file request's file with them) until
                           released (see --control); other packets go out meanwhile
  --slow-file N:MS         send every file in pieces of N bytes, MS apart
  --stall-file N:MS        every file stops after N of its bytes for MS (0: until
                           release-stall), then comes whole; replies wait behind it
  --stall-kind KIND        only files of this kind stall (1 config.ini, 3 schedule.dat,
                           4 database, 5 log list, 6 holiday.ini, 7 info.ini)
  --split N[,N...]         cut every reply and file at these byte offsets
  --split-gap MS           time between the pieces (default 20)
  --coalesce-file          file reply, announcement and bytes in one send
  --file-before-reply      send the file before its reply
  --wait-file-ack          send the file only after the client's acknowledgement
  --announce-extra N       announce every file, of any kind, N bytes longer than sent
  --announce-zero          announce files with size 0
  --close-mid-file N       close the command connection after N file bytes
  --close-on CMD           close the command connection instead of answering CMD
  --close-av-on CMD        close the A/V connection when CMD arrives
  --close-av-after N       close the A/V connection after N frames
  --oversized-every N      every Nth frame announces 0x20001 bytes
  --zero-size-every N      a header of size 0 before every Nth frame
  --garbage-every N        garbage bytes before every Nth frame
  --garbage-bytes N        how many (default 37)
  --bad-header-every N     every Nth frame with a non-zero reserved header word
  --truncated-jpeg-every N every Nth video frame with half its picture
  --bad-side-data-every N  every Nth video frame with a side-data block past its end
  --av-write-sizes N[,N..] cut A/V sends into pieces of these sizes in turn
  --av-write-gap-us US     time between the pieces (default 0)
  --refuse                 accept command connections and close them at once
  --ignore                 accept command connections and never answer
  --no-av-port             leave the A/V port closed
  --firmware-total-zero    progress messages with a total of 0
  --frames-after-pause N   a pause holds the stream N frames late
  --hold-after N           every stream stalls after N frames
  --drop-after N           drop the client after N frames of a stream
  --mute                   hang from the start (see --control)
  --stop-reading-on CMD    stop reading the command connection right after CMD's packet
                           (102: after the log-in; 104: an upload's announcement, its
                           bytes left unread); replies still go out
  --bad-magic-every N      before every Nth reply, a copy of it with a wrong magic
                           and result 2
  --junk-every N           junk bytes before every Nth reply
  --junk-bytes N           how many (default 37)
  --strays-after-login     after the log-in, every stray at once: replies to commands
                           never sent (102 with result 0 among them), upgrade messages
                           525 and 527 nobody started, config.ini and the HDD database
                           nobody asked for
  --huge-announcement N    after the log-in, config.ini announced with 0xFFFFFFF0 bytes
                           nobody asked for, then N bytes of it
)";
}

} // namespace recsim
