// Generated macros for measuring the preprocessor, written in its own language or as the same
// work for GNU m4 (with -P) and the C preprocessor, so that the three can be compared.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

enum class Dialect { Quorvex, M4, Cpp };
// Plain: text lines only. Mixed: references, definitions, comments, and nested conditional
// sections of which half are switched off.
enum class Workload { Plain, Mixed };
// Shapes that stress the scanner rather than resemble a macro: they must still cost time in
// proportion to their size.
enum class Pathology { OneLongLine, PercentSigns, NestedSections, OpenCapture };

// About size bytes of whole blocks. The keys the text expects: on=1, name=World, off unset
// (the macro's own definition leaves it empty).
std::string GenerateWorkload(Dialect dialect, Workload workload, std::size_t size);
std::string GeneratePathology(Pathology shape, std::size_t size);

}  // namespace bench
