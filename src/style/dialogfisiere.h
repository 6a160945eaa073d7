#pragma once

class QFileDialog;

// The application's own file dialog in Romanian throughout: the dates and sizes of its detail
// view in the Romanian forms (the file list formats them with the system's locale, which may be
// any), and its columns as wide as what they hold.
namespace DialogFisiere {

// Once per dialog; the style calls it for every file dialog it polishes.
void potriveste(QFileDialog *dialog);

} // namespace DialogFisiere
