#include "platform/Random.h"

#include <QRandomGenerator>

#include <algorithm>

namespace platform {

int SystemRandom::nextInt(int bound)
{
    return bound <= 1 ? 0 : int(QRandomGenerator::global()->bounded(quint32(bound)));
}

int SeededRandom::nextInt(int bound)
{
    if (bound <= 1)
        return 0;
    std::uniform_int_distribution<int> pick(0, bound - 1);
    return pick(engine_);
}

namespace {

std::shared_ptr<RandomSource> &sharedSource()
{
    static std::shared_ptr<RandomSource> source;
    return source;
}

} // namespace

RandomSource &Random::source()
{
    static SystemRandom system;
    const auto &shared = sharedSource();
    return shared ? *shared : system;
}

void Random::setSource(std::shared_ptr<RandomSource> source)
{
    sharedSource() = std::move(source);
}

} // namespace platform
