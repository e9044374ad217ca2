#pragma once

namespace tavorine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Mixes the current time into the generator's state. Two re-seeds within
    // the same second still lead to different draws.
    virtual void reseed() = 0;
    // Uniform in [0, 1).
    virtual double draw() = 0;
};

}  // namespace tavorine
