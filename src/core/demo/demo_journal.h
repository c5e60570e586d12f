// The year of "Distribuidora Demo S.R.L." as data: the entry types with their templates,
// the opening entry and about 130 entries of 2024 on the model chart (purchases and sales
// with IVA, collections and payments, payroll and social charges, bank debits, taxes,
// exchange differences, depreciation, the closing inventory and the income tax), and the
// monthly inflation index of 2023 and 2024. Amounts grow with the index, as prices did.
#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace zorv::demo {

// An amount in cents.
using Cents = std::int64_t;

struct DemoLine {
    QString account;
    Cents debit = 0;
    Cents credit = 0;
};

struct DemoEntry {
    qint64 number = 0; // 0: the next free number
    QDate date;
    QString type;
    QString description;
    std::vector<DemoLine> lines;
};

struct DemoType {
    QString code;
    QString name;
    std::vector<QString> debitAccounts; // its template
    std::vector<QString> creditAccounts;
};

struct DemoIndexYear {
    int year;
    std::array<double, 12> months;
};

inline constexpr int kDemoYear = 2024;

std::vector<DemoType> demoTypes();
// Every entry in date order, the opening entry (number 1) first; each one balances.
std::vector<DemoEntry> demoJournal();
// The index (base December 2016 = 100) of every month of 2023 and 2024.
std::vector<DemoIndexYear> demoIndices();

} // namespace zorv::demo
