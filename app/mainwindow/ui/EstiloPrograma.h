#pragma once
// The program's style: the platform's own, with each standard picture (the
// arrows of the state browser, the file dialog's buttons, the message icons)
// made once for the whole session.
#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace ombrex {

class EstiloPrograma : public QProxyStyle {
    Q_OBJECT
  public:
    // Over the style of that name (the platform's, or the one the user chose).
    explicit EstiloPrograma(const QString& base);
    // The same icon every time it is asked for. A fresh one per window
    // would have its pictures cached anew at every painting under a name of
    // its own, and the cache would keep them long after the window is gone.
    QIcon standardIcon(StandardPixmap cual, const QStyleOption* opcion = nullptr,
                       const QWidget* widget = nullptr) const override;
    // A style set again starts its icons afresh.
    void polish(QApplication* app) override;
    using QProxyStyle::polish;

  private:
    mutable QHash<int, QIcon> iconos_;
};

// Puts the program's style on the application once; later calls leave it.
void InstalaEstiloPrograma();

} // namespace ombrex
