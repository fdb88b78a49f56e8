#pragma once

#include <QList>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

namespace platform {

// A source of random numbers for shuffles and random choices. The application uses
// the system's generator; tests put a fixed source in its place, so that an order that
// would be random is known.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A number in [0, bound), each equally likely; bound is at least 1.
    virtual int nextInt(int bound) = 0;
};

// The system generator (QRandomGenerator::global()).
class SystemRandom final : public RandomSource {
public:
    int nextInt(int bound) override;
};

// A repeatable sequence from a seed.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(quint64 seed) : engine_(seed) {}
    int nextInt(int bound) override;

private:
    std::mt19937_64 engine_;
};

// Always the last number of the range: shuffle() then keeps every list in its order.
class IdentityRandom final : public RandomSource {
public:
    int nextInt(int bound) override { return bound - 1; }
};

// Always 0: shuffle() then moves the first element to the end and so on; a fixed
// order that differs from the stored one.
class ZeroRandom final : public RandomSource {
public:
    int nextInt(int) override { return 0; }
};

namespace Random {

// The source the application draws from: the system generator unless replaced.
RandomSource &source();
// Replaces the shared source (null restores the system generator). Tests only.
void setSource(std::shared_ptr<RandomSource> source);

} // namespace Random

// A uniform shuffle (Fisher-Yates): every order equally likely for a fair source.
template <class T>
QList<T> shuffled(QList<T> list, RandomSource &source)
{
    for (qsizetype i = list.size() - 1; i > 0; --i) {
        const qsizetype j = std::clamp<qsizetype>(source.nextInt(int(i + 1)), 0, i);
        if (j != i)
            std::swap(list[i], list[j]);
    }
    return list;
}

template <class T>
QList<T> shuffled(QList<T> list)
{
    return shuffled(std::move(list), Random::source());
}

} // namespace platform
