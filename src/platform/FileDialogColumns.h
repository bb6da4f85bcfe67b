#pragma once

class QFileDialog;

namespace wk {

// The program's file dialogs (Qt's own, not the desktop's) show the folder's
// files in columns whose headings ("Data de Modificação") are wider than
// Qt's starting widths: each column is widened to its heading.
class FileDialogColumns
{
public:
    static void fit(QFileDialog &dialog);
};

} // namespace wk
