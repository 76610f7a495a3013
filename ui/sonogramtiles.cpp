/*
 * Draws the spectrogram as tile images of fixed width and keeps them in a list, the most recently
 * used first. tile() looks a tile up by zoom, index and height and moves a hit to the front. On a
 * miss it draws the tile with draw(), puts it first, and drops the last one once more than kKept
 * are kept. setSpectrogram() empties the list, because every kept tile was drawn from the old
 * data.
 */
#include "ui/sonogramtiles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorka {

namespace {

using Sonogram = audio::Sonogram;

// Loudness to colour: black through blue and purple to orange and pale yellow.
const std::array<QRgb, 256> &palette()
{
    // Built once, on the first call: one colour per loudness byte, interpolated in a straight line
    // between neighbouring stops.
    static const std::array<QRgb, 256> colours = [] {
        const struct {
            double at;
            int r, g, b;
        } stops[] = {{0.0, 0x10, 0x12, 0x18}, {0.35, 0x18, 0x20, 0x70}, {0.55, 0x80, 0x20, 0x90},
                     {0.75, 0xF0, 0x70, 0x30}, {1.0, 0xFF, 0xF0, 0xA0}};
        std::array<QRgb, 256> made{};
        for (int k = 0; k < 256; ++k) {
            const double x = k / 255.0;
            std::size_t s = 0;
            // Finds the pair of stops around x. s never passes the last pair, so x = 1.0 uses the
            // last two stops. Example: k = 153 gives x = 0.6, which lies between 0.55 and 0.75, so
            // t = 0.25 and red = 0x80 + (0xF0 − 0x80) × 0.25 = 156.
            while (s + 2 < std::size(stops) && x > stops[s + 1].at)
                ++s;
            const auto &a = stops[s];
            const auto &b = stops[s + 1];
            const double t = std::clamp((x - a.at) / (b.at - a.at), 0.0, 1.0);
            made[k] = qRgb(static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
                           static_cast<int>(a.b + (b.b - a.b) * t));
        }
        return made;
    }();
    return colours;
}

} // namespace

void SonogramTiles::setSpectrogram(std::shared_ptr<const audio::Sonogram> spectrogram)
{
    m_spectrogram = std::move(spectrogram);
    m_tiles.clear();
}

const QImage &SonogramTiles::tile(double msPerPixel, std::int64_t index, int height)
{
    // msPerPixel is compared exactly, so a tile is reused only at the very same zoom value and
    // height.
    const auto found = std::find_if(m_tiles.begin(), m_tiles.end(), [&](const Tile &tile) {
        return tile.msPerPixel == msPerPixel && tile.index == index && tile.height == height;
    });
    if (found != m_tiles.end()) {
        // splice moves the found node to the front without copying its image, which keeps the list
        // in order of use.
        m_tiles.splice(m_tiles.begin(), m_tiles, found);
        return m_tiles.front().image;
    }
    // The new tile goes first, and the least recently used one is dropped once the count passes
    // kKept.
    m_tiles.push_front({msPerPixel, index, height, draw(msPerPixel, index, height)});
    if (m_tiles.size() > kKept)
        m_tiles.pop_back();
    return m_tiles.front().image;
}

QImage SonogramTiles::draw(double msPerPixel, std::int64_t index, int height) const
{
    // The height is at least 1, so a zero or negative height still gives a one-row image. The
    // quietest colour is the background, and it is all that shows when there is no data.
    QImage image(kTileWidth, std::max(1, height), QImage::Format_RGB32);
    image.fill(palette()[0]);
    if (!hasSpectrogram())
        return image;
    const Sonogram &spectrum = *m_spectrogram;
    const std::int64_t columns = spectrum.columns();
    const std::array<QRgb, 256> &colours = palette();
    // Each image row's cell, the lowest frequency at the foot.
    std::vector<int> cellOfRow(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        cellOfRow[static_cast<std::size_t>(y)] = std::min(Sonogram::kBins - 1, (image.height() - 1 - y) * Sonogram::kBins / image.height());
    std::array<std::uint8_t, Sonogram::kBins> loudest{};
    for (int x = 0; x < kTileWidth; ++x) {
        const double pixel = static_cast<double>(index * kTileWidth + x);
        // Pixel p covers p × msPerPixel up to (p + 1) × msPerPixel ms, read as column indexes. end
        // is at least first + 1, so when zoomed in, a pixel narrower than a column still shows its
        // column. Example: if msPerPixel spans two columns, pixel 10 reads columns 20 and 21.
        const auto first = static_cast<std::int64_t>(pixel * msPerPixel / Sonogram::kColumnMs);
        const auto end = std::max(first + 1, static_cast<std::int64_t>((pixel + 1) * msPerPixel / Sonogram::kColumnMs));
        // Past the last column the remaining pixels keep the background, and the loop stops.
        if (first >= columns)
            break;
        // Zoomed out, a pixel shows the loudest of its columns, so that short sounds stay in sight.
        loudest.fill(0);
        // Capped at columns, so the last pixel never reads past the data's end.
        for (std::int64_t c = first; c < std::min(end, columns); ++c) {
            const std::uint8_t *column = spectrum.column(c);
            for (int cell = 0; cell < Sonogram::kBins; ++cell)
                loudest[cell] = std::max(loudest[cell], column[cell]);
        }
        for (int y = 0; y < image.height(); ++y)
            reinterpret_cast<QRgb *>(image.scanLine(y))[x] = colours[loudest[static_cast<std::size_t>(cellOfRow[static_cast<std::size_t>(y)])]];
    }
    return image;
}

} // namespace vorka
