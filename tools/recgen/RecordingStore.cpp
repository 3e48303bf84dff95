/*
 * Builds a store of synthetic recordings on disk and lists it back. GenerateRecordings writes one
 * recording per requested hour of each day under folder/avfiles, encoding frames from a
 * SynthStream through a QelAvFileWriter and counting video and event frames per channel as it
 * goes. ScanRecordings builds the same kind of list from the recording files' ".tdx" and ".mdx"
 * index files alone. Both number the recordings by seq from 1 in the order they are listed, and
 * both count only video frames on channels 1 to 4.
 */
#include "tools/recgen/RecordingStore.h"

#include "formats/QelAvFile.h"
#include "formats/QelNames.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysTime.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace recgen {

namespace {

// Counts only video frames on channels 1 to 4, with channel 1 at index 0. A frame with a non-zero
// event state also counts as an event frame for its channel.
void Count(StoreRecording& rec, const QelFrameInfo& info) {
    if (!info.IsVideo() || info.channel < 1 || info.channel > 4) return;
    ++rec.counts[info.channel - 1];
    if (info.eventState != 0) ++rec.eventTypes[info.channel - 1];
}

} // namespace

std::vector<StoreRecording> GenerateRecordings(const std::string& folder, const StoreOptions& options) {
    // Rejects out-of-range options before any folder is made; for example, days 0 or
    // secondsOfNewest 4000 throw. Hours are checked later, inside the loop. Because they are
    // sorted first, a negative hour throws before anything is written, but an hour above 23 throws
    // only after the earlier hours of the first day have been written.
    if (options.days < 1 || options.days > 366 || options.secondsPerRecording < 1 ||
        options.secondsPerRecording > 3600 || options.secondsOfNewest < 0 || options.secondsOfNewest > 3600)
        throw EInvalidArgument(
            Format("%d days of %d-second recordings", options.days, options.secondsPerRecording));
    const std::string avfiles = folder + "/avfiles";
    fs::create_directories(avfiles);
    // The hours are sorted and made unique, so each day's recordings come out in time order and an
    // hour listed twice yields one recording; {17, 8, 8} becomes {8, 17}.
    std::vector<int> hours = options.hours;
    std::sort(hours.begin(), hours.end());
    hours.erase(std::unique(hours.begin(), hours.end()), hours.end());
    std::vector<StoreRecording> out;
    for (int d = 0; d < options.days; ++d) {
        for (std::size_t h = 0; h < hours.size(); ++h) {
            if (hours[h] < 0 || hours[h] > 23) throw EInvalidArgument(Format("hour %d", hours[h]));
            const DWORD start = static_cast<DWORD>(
                UtcToUnixNormalized(options.year, options.month, options.day + d, hours[h], 0, 0));
            // Only the last hour of the last day counts as the newest recording, so
            // secondsOfNewest changes that one recording alone.
            const bool newest = d == options.days - 1 && h + 1 == hours.size();
            const int seconds =
                newest && options.secondsOfNewest > 0 ? options.secondsOfNewest : options.secondsPerRecording;
            const DWORD end = start + static_cast<DWORD>(seconds);
            SynthStreamOptions so = options.stream;
            // The middle third of the recording carries events.
            const DWORD third = static_cast<DWORD>(seconds) / 3;
            // The event window goes to the hour at index size/2: with {8, 12, 17} that is 12, and
            // with two hours it is the later one. At 60 seconds, third is 20, so events run from
            // start+20 to end-20.
            if (h == hours.size() / 2) so.events.push_back({start + third, end - third});
            SynthStream stream(so, start);
            StoreRecording rec;
            // seq is the 1-based position in the returned list.
            rec.seq = static_cast<DWORD>(out.size() + 1);
            rec.fileName = QelHourFolderName(start) + "/" + QelRecordingName(start);
            rec.startTime = start;
            QelAvFileWriter writer(avfiles);
            // Frames are written until the stream's clock reaches end, so endTime is the last
            // frame written, which can fall short of end.
            while (stream.Time() < end) {
                const QelAvFrame frame = stream.Next();
                writer.AddFrame(frame);
                Count(rec, frame.info);
                rec.endTime = frame.info.frameTime;
            }
            writer.Finish(false);
            // The size is read only after Finish, from the path that rec.fileName names under
            // avfiles.
            rec.bytes = fs::file_size(avfiles + "/" + rec.fileName);
            out.push_back(rec);
        }
    }
    return out;
}

std::vector<StoreRecording> ScanRecordings(const std::string& folder) {
    std::vector<StoreRecording> out;
    const fs::path avfiles = fs::path(folder) / "avfiles";
    std::error_code ec;
    // A missing avfiles folder gives an empty list. The error_code overloads keep listing failures
    // from throwing.
    if (!fs::is_directory(avfiles, ec)) return out;
    std::vector<std::pair<DWORD, fs::path>> files;
    // Only one level of hour folders is searched; files lying directly in avfiles are skipped.
    for (const auto& hour : fs::directory_iterator(avfiles, ec)) {
        if (!hour.is_directory()) continue;
        for (const auto& entry : fs::directory_iterator(hour.path(), ec)) {
            DWORD t = 0;
            // The time parsed from the recording name is the sort key. Names the parser refuses
            // are skipped.
            if (entry.is_regular_file() && TryParseQelRecordingName(entry.path().filename().string(), t))
                files.emplace_back(t, entry.path());
        }
    }
    // The files are sorted by parsed start time, with the path as a tie-break.
    std::sort(files.begin(), files.end());
    for (const auto& [time, path] : files) {
        StoreRecording rec;
        try {
            // Both index files are read before the empty check, so a throw from either one skips
            // the recording.
            const std::vector<DWORD> tdx = ReadQelIndexFile(path.string() + ".tdx");
            const std::vector<DWORD> mdx = ReadQelIndexFile(path.string() + ".mdx");
            if (tdx.empty()) continue;
            // The start and end come from the first and last ".tdx" entries.
            rec.startTime = tdx.front();
            rec.endTime = tdx.back();
            for (DWORD m : mdx) {
                // Each ".mdx" word packs the kind in its top 16 bits, the event state in the next
                // 8 and the channel in the low 8. For example, 0x00000103 gives kind 0, event 1,
                // channel 3, and bumps counts[2] and eventTypes[2]. Only kind 0 is counted.
                const DWORD kind = m >> 16, event = (m >> 8) & 0xFF, channel = m & 0xFF;
                if (kind != 0 || channel < 1 || channel > 4) continue;
                ++rec.counts[channel - 1];
                if (event != 0) ++rec.eventTypes[channel - 1];
            }
        } catch (const Exception&) {
            continue;
        }
        // seq is assigned after any skips, so the numbers run 1, 2, 3 with no gaps.
        rec.seq = static_cast<DWORD>(out.size() + 1);
        rec.fileName = path.parent_path().filename().string() + "/" + path.filename().string();
        rec.bytes = fs::file_size(path, ec);
        out.push_back(rec);
    }
    return out;
}

} // namespace recgen
