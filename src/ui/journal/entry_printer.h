// Prints a journal entry's pages (core/journal/entry_print_layout.h) on a printer or into a
// PDF file, turning twips into the device's units.
#pragma once

#include "core/common/interaction.h"
#include "core/journal/entry_print_layout.h"

#include <QString>

#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace zorv::ui {

// The printable height and paper height of `device`, in twips.
PrintPageSize pageSizeOf(const QPagedPaintDevice& device);

// Paints `pages` on the painter's device, one device page each, from the top-left corner of
// the printable area. The painter is active on a paged device.
void paintPages(QPainter& painter, QPagedPaintDevice& device, const std::vector<PrintPage>& pages);

// Prints the entry on the default printer. A printer that cannot start is asked about
// ("Imprimir Comprobante - " + the reason, Retry/Cancel). False when nothing was printed.
bool printEntry(const EntryPrintData& entry, Interaction& ui);

// Writes the entry as the printer would print it on A4 paper into the PDF file `path`.
// False when the file cannot be written.
bool writeEntryPdf(const EntryPrintData& entry, const QString& path);

} // namespace zorv::ui
