#pragma once

#include "run/failure.h"

#include <new>
#include <optional>

namespace quorvel {

// Forms a run's or a period's results with form(), which gives why they could not be formed or
// nothing: an allocation that fails on the way, on a worker or on the calling thread, becomes
// OutOfMemory instead of ending the program, and what was formed so far is dropped with it.
template<typename Form> std::optional<Failure> formedWithinMemory(Form form)
{
    try {
        return form();
    } catch (const std::bad_alloc &) {
        return Failure{.kind = FailureKind::OutOfMemory};
    }
}

} // namespace quorvel
