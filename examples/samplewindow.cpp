#include "samplewindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {

template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QWidget* CreateFormPage()
{
    auto* page = Named(new QWidget, "formPage");
    auto* layout = new QFormLayout(page);
    auto* colors = Named(new QComboBox, "colorCombo");
    colors->addItems({QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")});
    auto* age = Named(new QSpinBox, "ageSpin");
    age->setRange(0, 120);
    age->setValue(42);
    layout->addRow(QStringLiteral("Name"), Named(new QLineEdit(QStringLiteral("Ada")), "nameEdit"));
    layout->addRow(QStringLiteral("Colour"), colors);
    layout->addRow(QStringLiteral("Age"), age);
    layout->addRow(Named(new QCheckBox(QStringLiteral("Subscribe")), "subscribeCheck"));
    // A click on it runs a modal dialog, whose own event loop returns only when the dialog closes.
    auto* about = Named(new QPushButton(QStringLiteral("About...")), "aboutButton");
    QObject::connect(about, &QPushButton::clicked, page, [page] {
        QMessageBox::about(page->window(), QStringLiteral("About"), QStringLiteral("A sample for hosts."));
    });
    layout->addRow(about);
    return page;
}

QWidget* CreateDataPage()
{
    auto* page = Named(new QWidget, "dataPage");
    auto* layout = new QHBoxLayout(page);

    auto* list = Named(new QListWidget, "fruitList");
    list->addItems({QStringLiteral("Apple"), QStringLiteral("Banana"), QStringLiteral("Cherry")});

    auto* table = Named(new QTableWidget(2, 2), "scoreTable");
    table->setHorizontalHeaderLabels({QStringLiteral("Player"), QStringLiteral("Score")});
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Ann")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("12")));
    table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Bob")));
    table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("9")));

    auto* tree = Named(new QTreeWidget, "fileTree");
    tree->setHeaderLabels({QStringLiteral("Name")});
    auto* documents = new QTreeWidgetItem(tree, QStringList{QStringLiteral("Documents")});
    new QTreeWidgetItem(documents, QStringList{QStringLiteral("notes.txt")});
    tree->expandAll();

    layout->addWidget(list);
    layout->addWidget(table);
    layout->addWidget(tree);
    return page;
}

}  // namespace

QMainWindow* CreateSampleWindow()
{
    auto* window = Named(new QMainWindow, "mainWindow");
    window->setWindowTitle(QStringLiteral("Sample"));

    QMenuBar* menuBar = Named(window->menuBar(), "menuBar");
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open"));
    file->addAction(QStringLiteral("&Quit"), window, &QWidget::close);
    menuBar->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Copy"));

    QToolBar* toolBar = Named(window->addToolBar(QStringLiteral("Main")), "mainToolBar");
    toolBar->addAction(open);
    // A press on it runs its menu in an event loop of the menu's own, as a click on "About..." runs a dialog.
    auto* view = Named(new QToolButton, "viewButton");
    view->setText(QStringLiteral("View"));
    view->setPopupMode(QToolButton::InstantPopup);
    auto* viewMenu = Named(new QMenu(view), "viewMenu");
    viewMenu->addAction(QStringLiteral("Toolbar"))->setCheckable(true);
    viewMenu->addAction(QStringLiteral("Grid lines"))->setCheckable(true);
    view->setMenu(viewMenu);
    toolBar->addWidget(view);

    auto* tabs = Named(new QTabWidget, "tabs");
    tabs->addTab(CreateFormPage(), QStringLiteral("&Form"));
    tabs->addTab(CreateDataPage(), QStringLiteral("&Data"));
    window->setCentralWidget(tabs);
    window->resize(800, 500);
    return window;
}
