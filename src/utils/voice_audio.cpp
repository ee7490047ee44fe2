#include "utils/voice_audio.h"

#include <QtEndian>

#include <cmath>

double pcmRms(const QByteArray& pcm)
{
    const qsizetype samples = pcm.size() / 2;
    if (samples == 0) {
        return 0.0;
    }
    const auto* bytes = reinterpret_cast<const uchar*>(pcm.constData());
    double sum = 0.0;
    for (qsizetype i = 0; i < samples; ++i) {
        const double s = double(qFromLittleEndian<qint16>(bytes + 2 * i)) / 32768.0;
        sum += s * s;
    }
    return std::sqrt(sum / double(samples));
}
