#pragma once
// The catalogue maintenance windows: "Modificación de Bases de Datos" and,
// behind it, the browse, edit and table windows of the drip-lateral, valve,
// accessory and emitter catalogues, each a grid over one catalogue table.
// One of them is shown at a time, always modal; each one, when left, returns
// to "Modificación de Bases de Datos", and leaving that one refills the
// element dialogs' lists.
#include "BaseDatos.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

namespace ombrex::dialogos {

// One catalogue table as a grid model. An editable model shows an empty last
// row that adds one; a changed row is written when the current row changes
// (Escribe), in one update; a value its column refuses keeps the row in edit.
class ModeloTablaCatalogo : public QAbstractTableModel {
    Q_OBJECT
  public:
    ModeloTablaCatalogo(QObject* padre = nullptr) : QAbstractTableModel(padre) {}
    // Binds to `tabla` of `bd` (not owned) and reads it; false after the
    // layer's message when it cannot.
    bool Enlaza(dao::BaseDatos* bd, const std::string& tabla, bool editable);
    void Suelta();
    bool Relee();
    void EstableceEditable(bool si);
    bool Editable() const { return editable_; }
    const std::string& Tabla() const { return tabla_; }
    dao::BaseDatos* Base() const { return bd_; }

    // Writes the row in edit; false (after the layer's message) when refused.
    bool Escribe();
    // Drops the row in edit.
    void Descarta();
    int FilaEnEdicion() const { return pendiente_; }
    bool EliminaFila(int fila);

    int rowCount(const QModelIndex& = {}) const override;
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& i, int rol) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int rol) override;
    QVariant headerData(int s, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;

  private:
    dao::BaseDatos* bd_ = nullptr;
    std::string tabla_;
    bool editable_ = false;
    std::vector<std::string> campos_;
    std::vector<std::vector<QVariant>> filas_; // Null as an invalid QVariant
    int pendiente_ = -1;
    std::vector<QVariant> buffer_;
};

// The grid: writes a changed row when the current row changes, Delete
// removes the current row, and the right button offers "Eliminar Registro
// Actual" and "Duplicar Último Registro" while it is editable.
class RejillaCatalogo : public QTableView {
    Q_OBJECT
  public:
    explicit RejillaCatalogo(QWidget* padre = nullptr);
    ModeloTablaCatalogo* modelo;

    void EliminaRegistroActual();
    void DuplicaUltimoRegistro();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    bool volviendo_ = false;
};

// "M&odificar bases de datos": the warning, then the maintenance windows
// until "&Salir", then `rellena` (the element dialogs' lists).
void ModificaBasesDatos(QWidget* padre, const std::function<void()>& rellena);

// The window shown now (tests): null when none of the family is open.
QWidget* VentanaCatalogoActiva();

} // namespace ombrex::dialogos
