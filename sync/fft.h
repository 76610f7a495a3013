#pragma once

#include <complex>
#include <vector>

namespace vorka::sync {

// In-place radix-2 FFT; the size must be a power of two. inverse also divides by the size.
void fft(std::vector<std::complex<double>> &data, bool inverse);

} // namespace vorka::sync
