// The sizes of an entry's texts in the exercise, for the writer and the posting rules.
#pragma once

namespace zorv {

inline constexpr int kEntryDescriptionSize = 100; // Asientos.Detalle
inline constexpr int kLineDescriptionSize = 50;   // Asientos_Items.CuenDesc

} // namespace zorv
