// Decoding the lines of the input files zorv-cli reads, strictly.
#include "cli/input_text.h"

#include <QStringDecoder>

#include <algorithm>
#include <cctype>

namespace zorv::cli {

// Lowercases each byte with std::tolower so that 'UTF-8' or 'Latin1' match; an unknown name gives
// nothing, and the caller reports it.
std::optional<InputEncoding> inputEncodingNamed(const std::string& name) {
    std::string lowered = name;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lowered == "utf8" || lowered == "utf-8") return InputEncoding::Utf8;
    if (lowered == "latin1" || lowered == "latin-1" || lowered == "iso-8859-1")
        return InputEncoding::Latin1;
    return std::nullopt;
}

std::optional<QString> decodeInputLine(const std::string& raw, int number, InputEncoding encoding) {
    if (encoding == InputEncoding::Latin1)
        return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
    std::string_view bytes = raw;
    if (number == 1 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // A stateless decoder built for each line judges that line on its own, with no partial
    // character carried over from the line before.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Invalid bytes make the whole line nothing rather than text with replacement characters, so
    // the caller can refuse it with invalidInputLineMessage.
    if (decoder.hasError()) return std::nullopt;
    return text;
}

std::string invalidInputLineMessage(int number) {
    return "Línea " + std::to_string(number) +
           ": el texto no es UTF-8 válido. Si el archivo está en Latin-1 (ISO-8859-1), "
           "agregue --encoding latin1.";
}

} // namespace zorv::cli
