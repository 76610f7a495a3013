#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include <QImage>

#include "platform/audio/sonogram.h"

namespace vorka {

// The spectrogram drawn in tiles of kTileWidth pixels, kept for the zoom they were drawn at:
// scrolling draws only the tiles that come into sight, and going back to a zoom finds its
// tiles again while they are among the last kKept drawn.
class SonogramTiles {
public:
    static constexpr int kTileWidth = 256;
    static constexpr std::size_t kKept = 96;

    void setSpectrogram(std::shared_ptr<const audio::Sonogram> spectrogram);
    bool hasSpectrogram() const { return m_spectrogram && !m_spectrogram->empty(); }
    // Tile index (counted from the film's start at this zoom) at msPerPixel, height pixels high.
    const QImage &tile(double msPerPixel, std::int64_t index, int height);
    std::size_t keptTiles() const { return m_tiles.size(); }

private:
    struct Tile {
        double msPerPixel;
        std::int64_t index;
        int height;
        QImage image;
    };
    QImage draw(double msPerPixel, std::int64_t index, int height) const;

    std::shared_ptr<const audio::Sonogram> m_spectrogram;
    std::list<Tile> m_tiles; // the most recently used first
};

} // namespace vorka
