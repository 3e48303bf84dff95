// Blits, fills and single pixels on device contexts. Memory to memory moves bytes; anything that ends
// on a paint goes through its painter.
#include "platform/vcl/Colors.h"
#include "platform/vcl/DcInternal.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

using namespace vcl_internal;

namespace {

// Alpha byte that marks a stored pixel as fully opaque; memory pixels are kept as 0xAARRGGBB
// words.
constexpr std::uint32_t Opaque = 0xFF000000u;

// Packs a COLORREF into an opaque stored pixel, for example RGB(255, 128, 0) becomes 0xFFFF8000.
std::uint32_t ToPixel(COLORREF c) {
    return Opaque | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}
// Unpacks a stored pixel into a COLORREF and drops its alpha, so it undoes ToPixel for any opaque
// pixel.
COLORREF FromPixel(std::uint32_t p) {
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// Resolves the colour a brush paints with: handles 1 to 31 are system colour indices plus one, so
// handle 6 reads GetSysColor(5). A live brush object gives its own Color. Anything else, including
// a null or dead handle, falls back to white.
COLORREF BrushColour(HDC dc, HBRUSH brush) {
    // (HBRUSH)(COLOR_xxx + 1) names a system colour, as the platform allows.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= 31) return GetSysColor(static_cast<int>(value - 1));
    if (brush && IsLiveObject(brush) && brush->Type == OBJ_BRUSH)
        return static_cast<TGdiBrush*>(brush)->Color;
    (void)dc;
    return 0xFFFFFF;
}

// True only for a live brush object flagged Null; system colour handles and dead handles never
// count as null, so FillRect paints them.
bool NullBrush(HBRUSH brush) {
    return brush && IsLiveObject(brush) && brush->Type == OBJ_BRUSH && static_cast<TGdiBrush*>(brush)->Null;
}

// Combines a source pixel, a destination pixel and the brush pixel bitwise over all 32 bits for
// the raster codes listed. Any other code, SRCCOPY included, yields the source. For example,
// SRCAND of 0xFFFF0000 and 0xFF00FF00 gives 0xFF000000.
std::uint32_t ApplyRop(std::uint32_t s, std::uint32_t d, std::uint32_t pattern, DWORD rop) {
    switch (rop) {
    case SRCPAINT:
        return s | d;
    case SRCAND:
        return s & d;
    case SRCINVERT:
        return s ^ d;
    case SRCERASE:
        return s & ~d;
    case NOTSRCCOPY:
        return ~s;
    case NOTSRCERASE:
        return ~(s | d);
    case MERGECOPY:
        return s & pattern;
    case MERGEPAINT:
        return ~s | d;
    default:
        return s;
    }
}

// These codes never read a source, so StretchBlt hands them to PatBlt before it looks at the
// source context at all.
bool SourceLess(DWORD rop) {
    return rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY || rop == PATINVERT;
}

struct TSpan {
    int pos, size;
    bool flip;
};

// Normalises a possibly negative extent to a positive one, remembering the mirror.
TSpan Normal(int pos, int size) {
    // A negative extent is turned into a positive one that starts at its far end, for example pos
    // 10 and size -4 become pos 6, size 4, flip set.
    return size < 0 ? TSpan{pos + size, -size, true} : TSpan{pos, size, false};
}

// Source pixels of a context: memory, or the image a painter draws on.
struct TSource {
    // Points at the first pixel of row 0; rows are found by stepping stride pixels (not bytes)
    // from it, and StretchDIBits makes the stride negative for bottom-up rows.
    const std::uint32_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

// A memory context yields its bitmap with a stride equal to its width. Any other context yields
// pixels only when its painter draws on a 32-bit QImage; windows, pixmaps and other depths give
// false, which makes StretchBlt and GetPixel fail.
bool SourceOf(HDC src, TSource& out) {
    if (src->Kind == HDC__::Memory) {
        if (!src->Bitmap || !src->Bitmap->Bits) return false;
        out = {src->Bitmap->Bits, src->Bitmap->Width, src->Bitmap->Width, src->Bitmap->Height};
        return true;
    }
    QPaintDevice* device = src->External ? src->External->device() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(device);
    if (image->depth() != 32) return false;
    out = {reinterpret_cast<const std::uint32_t*>(image->constBits()), image->bytesPerLine() / 4,
           image->width(), image->height()};
    return true;
}

// Wraps the source pixels in a QImage without copying them, so the image is only valid while those
// pixels live; the stride is converted from pixels to bytes.
QImage View(const TSource& s, bool alpha) {
    return QImage(reinterpret_cast<const uchar*>(s.bits), s.width, s.height, s.stride * 4,
                  alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Maps the raster codes the painter can do itself; every other code, including SRCERASE, MERGECOPY
// and MERGEPAINT, draws as a plain source copy on painted targets.
QPainter::CompositionMode Composition(DWORD rop) {
    switch (rop) {
    case SRCPAINT:
        return QPainter::RasterOp_SourceOrDestination;
    case SRCAND:
        return QPainter::RasterOp_SourceAndDestination;
    case SRCINVERT:
        return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY:
        return QPainter::RasterOp_NotSource;
    default:
        return QPainter::CompositionMode_Source;
    }
}

// The toolkit's limits for pixel work on the calling thread: spans blended at once (one per row and
// clip rectangle), pixels converted at once; and rows, below the spans of a plain rectangle.
constexpr int kMaxBandSpans = 95;
constexpr int kMaxBandPixels = 131071;
constexpr int kMaxBandRows = 64;

// The spans each row of `target` (the painter's coordinates) has under the clip the painter is given
// from outside: a window's paint leaves out the controls over it, several rectangles a row. The
// painter's own clip is a rectangle here, which adds none.
std::vector<int> SpansPerRow(const QPainter& painter, const QRect& target) {
    // Each row starts at one span, which is what is returned when there is no outside clip or when
    // the device transform scales or rotates, so rows cannot be matched to device rows.
    std::vector<int> spans(static_cast<std::size_t>(target.height()), 1);
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform& toDevice = painter.deviceTransform();
    if (engine == nullptr || engine->systemClip().isEmpty() || toDevice.type() > QTransform::TxTranslate)
        return spans;
    const QRect device = toDevice.mapRect(target);
    // Each rectangle of the outside clip adds one span to every device row it covers; intersecting
    // with the device rectangle first keeps every row index inside the vector.
    std::fill(spans.begin(), spans.end(), 0);
    for (const QRect& r : engine->systemClip().intersected(device))
        for (int row = r.top(); row <= r.bottom(); ++row)
            ++spans[static_cast<std::size_t>(row - device.top())];
    return spans;
}

// Memory destinations are written byte by byte unless a scaled copy asks for halftone smoothing;
// every other case goes through the painter with the source viewed as opaque RGB.
bool Stretch(HDC dst, int x, int y, int w, int h, const TSource& s, int sx, int sy, int sw, int sh,
             DWORD rop) {
    // Only magnitudes are compared, so a pure mirror of equal size does not count as scaling.
    const bool scaled = std::abs(w) != std::abs(sw) || std::abs(h) != std::abs(sh);
    if (dst->Kind == HDC__::Memory && !(scaled && dst->StretchMode == HALFTONE))
        return RawStretch(dst, x, y, w, h, s.bits, s.stride, s.width, s.height, sx, sy, sw, sh, rop);
    return PaintStretch(dst, x, y, w, h, View(s, false), sx, sy, sw, sh, rop);
}

} // namespace

namespace vcl_internal {

// Copies a source rectangle into a memory destination by nearest-pixel sampling, mirroring and
// applying the raster code. Returns false only when the destination has no memory bits or the
// source is null; empty or fully clipped work returns true.
bool RawStretch(HDC dst, int x, int y, int w, int h, const std::uint32_t* src, int srcStride, int srcW,
                int srcH, int sx, int sy, int sw, int sh, DWORD rop) {
    if (dst->Kind != HDC__::Memory || !dst->Bitmap || !dst->Bitmap->Bits || !src) return false;
    const TSpan dx = Normal(x, w), dy = Normal(y, h), gx = Normal(sx, sw), gy = Normal(sy, sh);
    // An axis mirrors when exactly one of its destination and source extents is negative; two
    // negative extents cancel out.
    const bool flipX = dx.flip != gx.flip, flipY = dy.flip != gy.flip;
    // A zero extent draws nothing and still counts as success.
    if (dx.size == 0 || dy.size == 0 || gx.size == 0 || gy.size == 0) return true;
    const QRect area = dst->ClipBox().intersected(QRect(dx.pos, dy.pos, dx.size, dy.size));
    if (area.isEmpty()) return true;

    // A source that is the destination's own memory is read from a copy, so overlapping moves work.
    std::vector<std::uint32_t> copy;
    const std::uint32_t* dstBits = dst->Bitmap->Bits;
    const std::uint32_t* dstEnd =
        dstBits + static_cast<std::size_t>(dst->Bitmap->Width) * dst->Bitmap->Height;
    // The pointer range test detects a source inside the destination bitmap; the whole bitmap is
    // then copied and the source pointer moved to the same offset in the copy.
    if (src >= dstBits && src < dstEnd) {
        copy.assign(dstBits, dstEnd);
        src = copy.data() + (src - dstBits);
    }
    // The brush pixel is only read by MERGECOPY in ApplyRop.
    const std::uint32_t pattern = ToPixel(BrushColour(dst, dst->Brush));

    std::vector<int> columns(static_cast<std::size_t>(area.width()));
    for (int col = area.left(); col <= area.right(); ++col) {
        const int j = col - dx.pos;
        // Samples the source at the centre of each destination pixel. For example, with 3 source
        // and 6 destination columns, j = 0, 1, 2 and 5 give (1·3)/12 = 0, 9/12 = 0, 15/12 = 1 and
        // 33/12 = 2. A mirrored axis counts from the far end instead.
        const int s = static_cast<int>((2LL * j + 1) * gx.size / (2LL * dx.size));
        columns[col - area.left()] = flipX ? gx.pos + gx.size - 1 - s : gx.pos + s;
    }
    // The source columns run one way, so those inside the source are one run of the area.
    int first = 0, last = area.width() - 1;
    // Leading and trailing columns that fall outside the source width are trimmed, leaving
    // first..last as the only columns written.
    while (first <= last && (columns[first] < 0 || columns[first] >= srcW))
        ++first;
    while (last >= first && (columns[last] < 0 || columns[last] >= srcW))
        --last;
    if (first > last) return true;
    const int* map = columns.data();
    // Without scaling or mirroring the source columns are consecutive, so a whole row can be moved
    // with one memcpy.
    const bool plainRows = rop == SRCCOPY && !flipX && gx.size == dx.size;
    for (int row = area.top(); row <= area.bottom(); ++row) {
        const int i = row - dy.pos;
        const int s = static_cast<int>((2LL * i + 1) * gy.size / (2LL * dy.size));
        const int srow = flipY ? gy.pos + gy.size - 1 - s : gy.pos + s;
        // Rows that map outside the source are skipped and leave the destination untouched.
        if (srow < 0 || srow >= srcH) continue;
        const std::uint32_t* from = src + static_cast<std::ptrdiff_t>(srow) * srcStride;
        // The destination row pointer starts at the area's left edge, so the same index k
        // addresses both the column map and the destination.
        std::uint32_t* to = dst->Row(row) + area.left();
        if (plainRows) {
            std::memcpy(to + first, from + map[first], static_cast<std::size_t>(last - first + 1) * 4);
        } else if (rop == SRCCOPY) {
            for (int k = first; k <= last; ++k)
                to[k] = from[map[k]];
        } else {
            for (int k = first; k <= last; ++k)
                to[k] = ApplyRop(from[map[k]], to[k], pattern, rop);
        }
    }
    return true;
}

// Draws a source rectangle through the context's painter, mirroring and scaling as the extents
// ask. Zero extents return true before a painter is opened; a painter that cannot open or a null
// image returns false.
bool PaintStretch(HDC dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw, int sh,
                  DWORD rop) {
    const TSpan dx = Normal(x, w), dy = Normal(y, h), gx = Normal(sx, sw), gy = Normal(sy, sh);
    if (dx.size == 0 || dy.size == 0 || gx.size == 0 || gy.size == 0) return true;
    TDcPaint p(dst);
    if (!p || src.isNull()) return false;
    const bool flipX = dx.flip != gx.flip, flipY = dy.flip != gy.flip;
    QRect source(gx.pos, gy.pos, gx.size, gy.size);
    QImage image = src;
    if (flipX || flipY) {
        // The painter is not given negative extents; the source part is copied and mirrored
        // instead, and the whole copy becomes the new source rectangle.
        image = src.copy(source).mirrored(flipX, flipY);
        source = image.rect();
    }
    if (dst->StretchMode == HALFTONE) p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->setCompositionMode(Composition(rop));
    // Unscaled copies are split into bands to stay within the toolkit limits; scaled copies go
    // through one drawImage call.
    if (dx.size == gx.size && dy.size == gy.size)
        DrawImageInBands(*p, QPoint(dx.pos, dy.pos), image, source);
    else
        p->drawImage(QRect(dx.pos, dy.pos, dx.size, dy.size), image, source);
    return true;
}

void DrawImageInBands(QPainter& painter, QPoint to, const QImage& image, const QRect& part) {
    // Only the part inside the image is drawn; the rest of the requested part is left out.
    const QRect rows = part.intersected(image.rect());
    if (rows.isEmpty()) return;
    // Where the clipped part lands: for example, part (-2, 0, 10, 5) of an 8-wide image clips to
    // (0, 0, 8, 5) and lands 2 pixels right of `to`.
    const QRect target(to + rows.topLeft() - part.topLeft(), rows.size());
    const std::vector<int> spans = SpansPerRow(painter, target);
    // Rows per band by pixel count: width 4000 allows 131071/4000 = 32 rows, width 100 is clamped
    // down to 64, and anything wider than 131071 still gets one row.
    const int maxRows = std::clamp(kMaxBandPixels / rows.width(), 1, kMaxBandRows);
    const std::size_t pixelBytes = static_cast<std::size_t>(image.depth() / 8);
    for (int y = rows.top(); y <= rows.bottom();) {
        // At least one row, then as many as stay below every limit.
        int height = 1;
        int bandSpans = spans[y - rows.top()];
        // A band grows one row at a time while rows remain, the row limit holds and the added
        // row's spans keep the total within kMaxBandSpans.
        while (y + height <= rows.bottom() && height < maxRows &&
               bandSpans + spans[y + height - rows.top()] <= kMaxBandSpans)
            bandSpans += spans[y + height++ - rows.top()];
        // The slice shares the image's memory, starting at the part's left column and stepping by
        // the full image line.
        const QImage slice(image.constScanLine(y) + static_cast<std::size_t>(rows.left()) * pixelBytes,
                           rows.width(), height, image.bytesPerLine(), image.format());
        painter.drawImage(to + QPoint(rows.left() - part.left(), y - part.top()), slice);
        y += height;
    }
}

// Draws width×height top-down 32-bit pixels scaled into rect: opaque, skipping one colour key, or
// blended by each pixel's own alpha.
void DrawPixels(HDC dst, const QRect& rect, const std::uint32_t* pixels, int width, int height,
                TDrawAlpha mode, COLORREF key) {
    if (!pixels || width <= 0 || height <= 0 || rect.isEmpty()) return;
    if (mode == TDrawAlpha::Opaque) {
        // Opaque pixels take the same path as a SRCCOPY blit.
        TSource s{pixels, width, width, height};
        Stretch(dst, rect.x(), rect.y(), rect.width(), rect.height(), s, 0, 0, width, height, SRCCOPY);
        return;
    }
    // The key is compared on red, green and blue only; the alpha byte of both sides is ignored.
    const std::uint32_t keyRgb = ToPixel(key) & 0x00FFFFFFu;
    if (dst->Kind == HDC__::Memory && dst->Bitmap && dst->Bitmap->Bits) {
        const QRect area = dst->ClipBox().intersected(rect);
        for (int row = area.top(); row <= area.bottom(); ++row) {
            // Same centre-of-pixel sampling as RawStretch, from the unclipped rect so clipping
            // does not shift the picture.
            const int sy = static_cast<int>((2LL * (row - rect.y()) + 1) * height / (2LL * rect.height()));
            const std::uint32_t* from = pixels + static_cast<std::size_t>(sy) * width;
            std::uint32_t* to = dst->Row(row);
            for (int col = area.left(); col <= area.right(); ++col) {
                const int sx = static_cast<int>((2LL * (col - rect.x()) + 1) * width / (2LL * rect.width()));
                const std::uint32_t s = from[sx];
                if (mode == TDrawAlpha::ColourKey) {
                    // Pixels that match the key are skipped; all others are written opaque.
                    if ((s & 0x00FFFFFFu) != keyRgb) to[col] = s | Opaque;
                    continue;
                }
                // Straight-alpha blend per channel with rounding: alpha 128 over black with source
                // 255 gives (255·128 + 127)/255 = 128. Alpha 0 leaves the destination and alpha
                // 255 copies the pixel as is.
                const std::uint32_t a = s >> 24;
                if (a == 0) continue;
                if (a == 255) {
                    to[col] = s;
                    continue;
                }
                const std::uint32_t d = to[col];
                // The blended pixel is always written as opaque.
                std::uint32_t out = Opaque;
                for (int shift = 0; shift < 24; shift += 8) {
                    const std::uint32_t cs = (s >> shift) & 0xFF, cd = (d >> shift) & 0xFF;
                    out |= ((cs * a + cd * (255 - a) + 127) / 255) << shift;
                }
                to[col] = out;
            }
        }
        return;
    }
    QImage image;
    if (mode == TDrawAlpha::ColourKey) {
        // For the painter, key pixels become fully transparent and all others opaque, so drawImage
        // skips the key.
        image = QImage(width, height, QImage::Format_ARGB32);
        for (int row = 0; row < height; ++row) {
            const std::uint32_t* from = pixels + static_cast<std::size_t>(row) * width;
            auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(row));
            for (int col = 0; col < width; ++col)
                to[col] = (from[col] & 0x00FFFFFFu) == keyRgb ? 0 : (from[col] | Opaque);
        }
    } else {
        // Alpha mode wraps the caller's pixels without copying as non-premultiplied ARGB.
        image = QImage(reinterpret_cast<const uchar*>(pixels), width, height,
                       static_cast<qsizetype>(width) * 4, QImage::Format_ARGB32);
    }
    TDcPaint p(dst);
    if (!p) return;
    if (dst->StretchMode == HALFTONE) p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(rect, image);
}

} // namespace vcl_internal

// Fails for a dead destination, a dead source or a source whose pixels cannot be reached;
// source-less codes succeed without any source.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    if (!IsLiveDC(dst)) return FALSE;
    if (SourceLess(rop)) return PatBlt(dst, x, y, width, height, rop);
    TSource s;
    if (!IsLiveDC(src) || !SourceOf(src, s)) return FALSE;
    return Stretch(dst, x, y, width, height, s, srcX, srcY, srcWidth, srcHeight, rop) ? TRUE : FALSE;
}

// A blit is a stretch whose source extents equal the destination extents.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    return StretchBlt(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

// Accepts only uncompressed 32-bit RGB rows with a positive width; returns the number of
// destination rows drawn, or 0 on failure.
int StretchDIBits(HDC dst, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    if (!IsLiveDC(dst) || !bits || !info || usage != DIB_RGB_COLORS) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // INT32_MIN is refused because negating it for a top-down height would overflow.
    if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN)
        return 0;
    const int w = h.biWidth;
    const bool topDown = h.biHeight < 0;
    const int rows = topDown ? -h.biHeight : h.biHeight;
    TSource s{static_cast<const std::uint32_t*>(bits), w, w, rows};
    if (!topDown) {
        // Rows are stored bottom first and the source origin counts from the bottom.
        s.bits += static_cast<std::size_t>(rows - 1) * w;
        s.stride = -w;
        // DIB source y counts from the bottom. For example, 10 rows with srcY 2 and srcHeight 3
        // become top-down row 10 - 2 - 3 = 5, which the pointer at the last stored row and the
        // negative stride then read correctly.
        srcY = rows - srcY - srcHeight;
    }
    bool ok;
    const bool scaled = std::abs(width) != std::abs(srcWidth) || std::abs(height) != std::abs(srcHeight);
    if (dst->Kind == HDC__::Memory && !(scaled && dst->StretchMode == HALFTONE)) {
        ok = RawStretch(dst, x, y, width, height, s.bits, static_cast<int>(s.stride), s.width, s.height, srcX,
                        srcY, srcWidth, srcHeight, rop);
    } else {
        // The painter path cannot use a negative stride, so bottom-up rows are flipped into a
        // top-down copy instead; srcY has already been converted.
        QImage image = topDown ? View(s, false)
                               : QImage(static_cast<const uchar*>(bits), w, rows,
                                        static_cast<qsizetype>(w) * 4, QImage::Format_RGB32)
                                     .mirrored(false, true);
        ok = PaintStretch(dst, x, y, width, height, image, srcX, srcY, srcWidth, srcHeight, rop);
    }
    // Success reports the magnitude of the destination height.
    return ok ? std::abs(height) : 0;
}

namespace vcl_internal {

// Fills a rectangle whose right and bottom edges are exclusive, for example {2, 3, 5, 7} covers
// QRect(2, 3, 3, 4). Empty rectangles succeed at once; a memory context without bits fails.
bool FillSolid(HDC dc, const TRect& r, COLORREF colour) {
    const QRect rect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    if (rect.isEmpty()) return true;
    if (dc->Kind == HDC__::Memory) {
        if (!dc->Bitmap || !dc->Bitmap->Bits) return false;
        const QRect area = dc->ClipBox().intersected(rect);
        const std::uint32_t pixel = ToPixel(colour);
        for (int row = area.top(); row <= area.bottom(); ++row)
            std::fill_n(dc->Row(row) + area.left(), area.width(), pixel);
        return true;
    }
    TDcPaint p(dc);
    if (!p) return false;
    p->fillRect(rect, ToColor(colour));
    return true;
}

// In memory, points outside the clip box are dropped; on a paint the painter's clip decides.
void PlotPoints(HDC dc, const std::vector<QPoint>& points, COLORREF colour) {
    if (dc->Kind == HDC__::Memory) {
        if (!dc->Bitmap || !dc->Bitmap->Bits) return;
        const QRect clip = dc->ClipBox();
        const std::uint32_t pixel = ToPixel(colour);
        for (const QPoint& pt : points)
            if (clip.contains(pt)) dc->Row(pt.y())[pt.x()] = pixel;
        return;
    }
    TDcPaint p(dc);
    if (!p) return;
    p->setPen(ToColor(colour));
    p->drawPoints(points.data(), static_cast<int>(points.size()));
}

} // namespace vcl_internal

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    if (!IsLiveDC(dc)) return FALSE;
    const TSpan sx = Normal(x, width), sy = Normal(y, height);
    const QRect rect(sx.pos, sy.pos, sx.size, sy.size);
    if (rect.isEmpty()) return TRUE;
    const COLORREF brush = BrushColour(dc, dc->Brush);
    // These three codes are solid fills; the inclusive rectangle is converted back to exclusive
    // edges for FillSolid.
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS)
        return FillSolid(dc, TRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1},
                         rop == BLACKNESS   ? 0
                         : rop == WHITENESS ? 0xFFFFFF
                                            : brush)
                   ? TRUE
                   : FALSE;
    if (dc->Kind == HDC__::Memory) {
        if (!dc->Bitmap || !dc->Bitmap->Bits) return FALSE;
        const QRect area = dc->ClipBox().intersected(rect);
        for (int row = area.top(); row <= area.bottom(); ++row) {
            std::uint32_t* to = dc->Row(row);
            for (int col = area.left(); col <= area.right(); ++col) {
                std::uint32_t& d = to[col];
                switch (rop) {
                case BLACKNESS:
                    d = Opaque;
                    break;
                case WHITENESS:
                    d = 0xFFFFFFFFu;
                    break;
                case DSTINVERT:
                    // Inverts red, green and blue and keeps the alpha byte.
                    d ^= 0x00FFFFFFu;
                    break;
                case PATINVERT:
                    d ^= ToPixel(brush) & 0x00FFFFFFu;
                    break;
                default:
                    d = ToPixel(brush);
                    break;
                }
            }
        }
        return TRUE;
    }
    TDcPaint p(dc);
    if (!p) return FALSE;
    switch (rop) {
    case BLACKNESS:
        p->fillRect(rect, Qt::black);
        break;
    case WHITENESS:
        p->fillRect(rect, Qt::white);
        break;
    case DSTINVERT:
        // XOR with white inverts the painted pixels.
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(rect, Qt::white);
        break;
    case PATINVERT:
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(rect, ToColor(brush));
        break;
    default:
        p->fillRect(rect, ToColor(brush));
        break;
    }
    return TRUE;
}

int FillRect(HDC dc, const TRect* rect, HBRUSH brush) {
    if (!IsLiveDC(dc) || !rect) return 0;
    // A null brush paints nothing and still reports success.
    if (NullBrush(brush)) return 1;
    return FillSolid(dc, *rect, BrushColour(dc, brush)) ? 1 : 0;
}

namespace {

// Splits the outline of a rectangle into up to four one-pixel strips that never overlap: top, then
// bottom when the height is above 1, then left and right sides only when the height is above 2,
// and the right side only when the width is above 1.
void ForFrame(const TRect& r, const std::function<void(const TRect&)>& fill) {
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    fill(TRect{r.Left, r.Top, r.Right, r.Top + 1});
    if (r.Bottom - r.Top > 1) fill(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom});
    if (r.Bottom - r.Top > 2) {
        fill(TRect{r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
        if (r.Right - r.Left > 1) fill(TRect{r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1});
    }
}

} // namespace

int FrameRect(HDC dc, const TRect* rect, HBRUSH brush) {
    if (!IsLiveDC(dc) || !rect) return 0;
    int ok = 1;
    // Every strip is drawn even after one fails, and any failure makes the result 0.
    ForFrame(*rect, [&](const TRect& part) { ok &= FillRect(dc, &part, brush); });
    return ok;
}

BOOL DrawFocusRect(HDC dc, const TRect* rect) {
    if (!IsLiveDC(dc) || !rect) return FALSE;
    // Every other pixel of the outline is inverted, so a second call restores the picture.
    std::vector<QPoint> dots;
    const TRect& r = *rect;
    auto add = [&](int x, int y) {
        // Only pixels whose x + y is even are kept, a checkerboard tied to absolute coordinates;
        // the strips do not overlap, so each dot is inverted once per call.
        if (((x + y) & 1) == 0) dots.emplace_back(x, y);
    };
    ForFrame(r, [&](const TRect& part) {
        for (int y = part.Top; y < part.Bottom; ++y)
            for (int x = part.Left; x < part.Right; ++x)
                add(x, y);
    });
    if (dc->Kind == HDC__::Memory) {
        const QRect clip = dc->ClipBox();
        for (const QPoint& pt : dots)
            if (clip.contains(pt)) dc->Row(pt.y())[pt.x()] ^= 0x00FFFFFFu;
        return TRUE;
    }
    TDcPaint p(dc);
    if (!p) return FALSE;
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p->setPen(Qt::white);
    p->drawPoints(dots.data(), static_cast<int>(dots.size()));
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    // Points outside the clip box are refused before any drawing, for memory and painted contexts
    // alike.
    if (!IsLiveDC(dc) || !dc->ClipBox().contains(x, y)) return CLR_INVALID;
    if (dc->Kind == HDC__::Memory) {
        if (!dc->Bitmap || !dc->Bitmap->Bits) return CLR_INVALID;
        dc->Row(y)[x] = ToPixel(colour);
        // The colour is reported back with its high byte cleared.
        return colour & 0xFFFFFF;
    }
    TDcPaint p(dc);
    if (!p) return CLR_INVALID;
    p->fillRect(QRect(x, y, 1, 1), ToColor(colour));
    return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!IsLiveDC(dc)) return CLR_INVALID;
    TSource s;
    // Only contexts whose pixels SourceOf can reach can be read; the point must lie inside both
    // the pixels and the clip box.
    if (!SourceOf(dc, s) || x < 0 || y < 0 || x >= s.width || y >= s.height || !dc->ClipBox().contains(x, y))
        return CLR_INVALID;
    return FromPixel(s.bits[static_cast<std::ptrdiff_t>(y) * s.stride + x]);
}
