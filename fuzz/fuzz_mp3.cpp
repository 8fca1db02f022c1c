// The song load path: open (type checks, header, the length scan), decode to the end with the
// spectrum of every window decoded, as the demo's mixer and analyser take them, then a rewind and
// the first window again (a song that loops).
#include <cstdint>
#include <vector>

#include "audio/fft_spectrum.h"
#include "audio/mp3_stream.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = writeInputFile(data, size, ".mp3");
    std::string reason, warning;
    std::unique_ptr<Mp3Stream> stream = Mp3Stream::open(path, &reason, &warning);
    if (stream == nullptr) return 0;
    SpectrumAnalyser analyser;
    std::vector<float> stereo(2 * SpectrumAnalyser::kWindow);
    std::vector<float> left(SpectrumAnalyser::kWindow);
    float bands[1024];
    for (;;) {
        const std::size_t got = stream->read(stereo.data(), SpectrumAnalyser::kWindow);
        for (std::size_t i = 0; i < got; ++i) left[i] = stereo[2 * i];
        for (std::size_t i = got; i < left.size(); ++i) left[i] = 0.0f;
        analyser.analyse(left.data(), bands, 1024);
        if (got < SpectrumAnalyser::kWindow) break;
    }
    (void)stream->decodeError();
    if (stream->rewind()) stream->read(stereo.data(), SpectrumAnalyser::kWindow);
    return 0;
}
