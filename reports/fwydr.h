#pragma once
#include "reports/pagemodel.h"
#include <QStringList>
#include <QWidget>
#include <memory>

// The printouts window: never shown, it holds the list printouts of field works, the
// warehouse and the livestock registers. Each printout reads the data module's datasets
// as they stand (current order, restriction and search) and opens in the preview.
class Twydr : public QWidget
{
    Q_OBJECT
public:
    explicit Twydr(QWidget* parent = nullptr);

    // Field works and warehouse
    void prace();     // every row of qpracepol
    void praceszcz(); // the current work with its six resource lists, as restricted by the caller
    void material();  // every row of qmatsiew
    void nazwozy();   // every row of qchem
    // Livestock: every row of qswinie, under the register's title
    void swinie();
    void kozy();
    void owce();
    void bydlo();

    // The printouts by template name, in the order above.
    static QStringList names();
    // The printout's title without its date, as the preview's caption shows it.
    static QString caption(const QString& name);
    // A printout's report built from the current data, and its lay-out, without showing it.
    std::shared_ptr<const gz::report::Report> report(const QString& name) const;
    std::unique_ptr<gz::report::PageModel> layout(const QString& name) const;

private:
    void preview(const QString& name);
};

extern Twydr* wydr;
