#pragma once

#include <cstddef>
#include <semaphore>

namespace obralin::server {

// Lets only a few password hashes run at once. Each Argon2id hash keeps a core and 64 MiB busy
// for a good part of a second on a loaded machine; many at once would only slow every one of them
// and starve the quick requests of CPU. Requests beyond the width wait their turn.
class HashingLane
{
public:
    // Leaves a core for everything else where there is more than one.
    HashingLane();

    template<typename Work>
    auto run(Work &&work)
    {
        slots_.acquire();
        const Release release{slots_};
        return work();
    }

private:
    struct Release
    {
        std::counting_semaphore<> &slots;
        ~Release() { slots.release(); }
    };

    std::counting_semaphore<> slots_;
};

} // namespace obralin::server
