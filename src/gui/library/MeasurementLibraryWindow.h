#pragma once

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace varelo {

class AppOptions;
class MeasurementLibrary;
class Settings;
class UserInterface;
struct LibraryEntry;

// The window of the measurement library: the stored measurements with site, Logger, period and
// verdict, filtered by site text and period and sorted by any column. A double click asks for
// the measurement to be opened; measurement files or folders dropped on it are added.
class MeasurementLibraryWindow : public QDialog {
    Q_OBJECT

public:
    enum Column { kSite, kLogger, kPeriod, kLimits, kVerdict, kFile, kColumns };

    MeasurementLibraryWindow(Settings& settings, AppOptions& options, UserInterface& ui,
                             QWidget* parent = nullptr);
    ~MeasurementLibraryWindow() override;

    // Whether the store the settings name could be opened; the message was shown if not.
    bool IsOpen() const { return library_ != nullptr; }
    // Evaluates and stores the measurement files of these paths (folders are searched)
    // against the limit file under a progress bar, says what became of them and lists anew.
    void AddFiles(const std::vector<std::string>& paths, const std::string& limitFile);
    // Lists the stored measurements the filter lets through.
    void Refresh();

    QTableWidget* Table() const { return table_; }
    QLineEdit* SiteFilter() const { return site_; }
    QDateEdit* FromFilter() const { return from_; }
    QDateEdit* ToFilter() const { return to_; }
    QCheckBox* FailingOnly() const { return failing_; }

signals:
    void OpenRequested(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QDateEdit* MakeDateFilter();
    void AddRow(int row, const LibraryEntry& entry);

    Settings& settings_;
    AppOptions& options_;
    UserInterface& ui_;
    std::unique_ptr<MeasurementLibrary> library_;
    QLineEdit* site_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* failing_;
    QTableWidget* table_;
    QLabel* count_;
};

}  // namespace varelo
