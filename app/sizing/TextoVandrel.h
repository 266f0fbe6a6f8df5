#pragma once
// Text building shared by the Vandrel input file, the error files and the
// sizing report: the print items of numbers and a line assembled by column
// stops, with CR LF line ends.
#include <string>

namespace ombrex::Vandrel {

// A whole number as a print item: a blank or "-", the digits, a blank.
std::string ItemEntero(long long v);
// A real as a print item: a blank or "-", at most `digitos` significant digits
// with the decimal comma, no "0" before the comma, no trailing zeros, the
// exponent form "E±NN" for very large or small values; then a blank.
// 7 digits for a single, 15 for a double.
std::string ItemReal(double v, int digitos);
inline std::string ItemSingle(float v) {
    return ItemReal(v, 7);
}
inline std::string ItemDouble(double v) {
    return ItemReal(v, 15);
}
// A number in plain decimal form for messages: a leading blank when not
// negative, "." as decimal point, no grouping, up to 7 significant digits.
std::string Llano(double v);

// Characters of a UTF-8 text (the columns it takes).
int Ancho(const std::string& s);
// Text right- or left-aligned in w characters (a longer text whole).
std::string Derecha(const std::string& s, int w);
std::string Izquierda(const std::string& s, int w);

class Lineas {
  public:
    // saltoEnColumna: a stop the line has passed starts a new line (the report);
    // otherwise the item follows after one blank, so a row stays one line.
    explicit Lineas(bool saltoEnColumna) : salto_(saltoEnColumna) {}
    // Pads the current line so that the next character falls in column n (from 1).
    Lineas& Col(int n);
    Lineas& operator<<(const std::string& s) {
        linea_ += s;
        return *this;
    }
    // Ends the current line.
    Lineas& Fin();
    // Ends the current line when it holds anything.
    Lineas& Cierra() {
        if (!linea_.empty()) Fin();
        return *this;
    }
    const std::string& Texto() const { return texto_; }

  private:
    bool salto_;
    std::string linea_, texto_;
};

} // namespace ombrex::Vandrel
