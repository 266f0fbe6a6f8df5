#pragma once
// The emitter dialog's form ("Emisor") over its controller: created once,
// then only hidden. The node dialog's kind 8, the map's emitter pipes and the
// emitter tool's new pairs open it.
class QDialog;
class QWidget;

namespace ombrex::dialogos {

// Creates the form (once) under `padre` and hands the controller its
// showing hook; the node dialog's emitter opener is set here too.
void ConectaDialogoEmisor(QWidget* padre);
// The form (null before ConectaDialogoEmisor).
QDialog* FormEmisor();
// The dialog's catalogue lists (pipe makers, valve types, emitter makers),
// refilled when a network is created, opened or imported.
void RellenaListasEmisor();

} // namespace ombrex::dialogos
