#include "sync/fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vorka::sync {

namespace {

// e^(-2 pi i k / size) for k below size / 2, computed directly (a recurrence would drift over
// 2^20 points) and kept for the next transform of the same size on this thread.
const std::vector<std::complex<double>> &twiddles(std::size_t size)
{
    thread_local std::vector<std::complex<double>> table;
    thread_local std::size_t tableSize = 0;
    if (tableSize != size) {
        table.resize(size / 2);
        for (std::size_t k = 0; k < size / 2; ++k)
            table[k] = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(size));
        tableSize = size;
    }
    return table;
}

} // namespace

void fft(std::vector<std::complex<double>> &data, bool inverse)
{
    const std::size_t size = data.size();
    if (size < 2)
        return;
    for (std::size_t k = 1, reversed = 0; k < size; ++k) {
        std::size_t bit = size >> 1;
        for (; reversed & bit; bit >>= 1)
            reversed ^= bit;
        reversed ^= bit;
        if (k < reversed)
            std::swap(data[k], data[reversed]);
    }
    const auto &table = twiddles(size);
    for (std::size_t length = 2; length <= size; length <<= 1) {
        const std::size_t half = length / 2;
        const std::size_t stride = size / length;
        for (std::size_t start = 0; start < size; start += length) {
            for (std::size_t j = 0; j < half; ++j) {
                const std::complex<double> twiddle = inverse ? std::conj(table[j * stride]) : table[j * stride];
                const std::complex<double> odd = data[start + j + half] * twiddle;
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
