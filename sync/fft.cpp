#include "sync/fft.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vorka::sync {

namespace {

// The twiddle factors of every stage laid end to end, the stage of half-length h at [h, 2h):
// entry h + j is e^(-2 pi i j / 2h), computed directly (a recurrence would drift over 2^20
// points). Each stage then reads its factors in order, and the table is kept for the next
// transform of the same size on this thread.
const std::vector<std::complex<double>> &stageTwiddles(std::size_t size)
{
    thread_local std::vector<std::complex<double>> table;
    thread_local std::size_t tableSize = 0;
    if (tableSize != size) {
        table.assign(size, {});
        for (std::size_t half = 1; half < size; half <<= 1) {
            for (std::size_t j = 0; j < half; ++j)
                table[half + j] = std::polar(1.0, -std::numbers::pi * static_cast<double>(j) / static_cast<double>(half));
        }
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
    const std::complex<double> *twiddle = stageTwiddles(size).data();
    // Plain arithmetic on the parts: std::complex's product guards against infinities that
    // cannot occur here, at several times the cost.
    double *values = reinterpret_cast<double *>(data.data());
    const double sign = inverse ? -1.0 : 1.0;
    for (std::size_t half = 1; half < size; half <<= 1) {
        const std::complex<double> *factors = twiddle + half;
        for (std::size_t start = 0; start < size; start += 2 * half) {
            double *low = values + 2 * start;
            double *high = low + 2 * half;
            for (std::size_t j = 0; j < half; ++j) {
                const double wr = factors[j].real(), wi = sign * factors[j].imag();
                const double hr = high[2 * j], hi = high[2 * j + 1];
                const double oddR = hr * wr - hi * wi, oddI = hr * wi + hi * wr;
                const double lr = low[2 * j], li = low[2 * j + 1];
                high[2 * j] = lr - oddR;
                high[2 * j + 1] = li - oddI;
                low[2 * j] = lr + oddR;
                low[2 * j + 1] = li + oddI;
            }
        }
    }
    if (inverse) {
        const double scale = 1.0 / static_cast<double>(size);
        for (std::size_t k = 0; k < 2 * size; ++k)
            values[k] *= scale;
    }
}

} // namespace vorka::sync
