#pragma once

#include <QWidget>

namespace wk {

// The company-selection window. For now a stand-in that the start routine
// opens: it carries the program's title and says that the company selection
// is not available yet.
class frmSelEmpresa : public QWidget
{
    Q_OBJECT
public:
    explicit frmSelEmpresa(QWidget *parent = nullptr);
};

} // namespace wk
