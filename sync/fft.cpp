#include "sync/fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vorka::sync {

void fft(std::vector<std::complex<double>> &data, bool inverse)
{
    const std::size_t size = data.size();
    for (std::size_t k = 1, reversed = 0; k < size; ++k) {
        std::size_t bit = size >> 1;
        for (; reversed & bit; bit >>= 1)
            reversed ^= bit;
        reversed ^= bit;
        if (k < reversed)
            std::swap(data[k], data[reversed]);
    }
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const double angle = 2 * std::numbers::pi / static_cast<double>(length) * (inverse ? 1 : -1);
        const std::size_t half = length / 2;
        // Twiddles computed once per stage; recurrences would lose precision over 2^20 points.
        std::vector<std::complex<double>> twiddle(half);
        for (std::size_t j = 0; j < half; ++j)
            twiddle[j] = std::polar(1.0, angle * static_cast<double>(j));
        for (std::size_t start = 0; start < size; start += length) {
            for (std::size_t j = 0; j < half; ++j) {
                const std::complex<double> odd = data[start + j + half] * twiddle[j];
                data[start + j + half] = data[start + j] - odd;
                data[start + j] += odd;
            }
        }
    }
    if (inverse) {
        for (auto &value : data)
            value /= static_cast<double>(size);
    }
}

} // namespace vorka::sync
