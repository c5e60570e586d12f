// The demo company's year, computed: month by month the same business, its amounts
// following the price index; what one month owes (suppliers, salaries, taxes) is paid in
// the next.
#include "core/demo/demo_journal.h"

#include <cmath>
#include <map>

namespace zorv::demo {

namespace {

// Monthly inflation in percent, January to December (rounded, as published figures were).
constexpr std::array<double, 12> kRates2023{6.0, 6.6,  7.7,  8.4, 7.8,  6.0,
                                            6.3, 12.4, 12.7, 8.3, 12.8, 25.5};
constexpr std::array<double, 12> kRates2024{20.6, 13.2, 11.0, 8.8, 4.2, 4.6,
                                            4.0,  4.2,  3.5,  2.7, 2.4, 2.7};
constexpr double kIndexDecember2022 = 1134.6;

constexpr double kVatRate = 0.21;
constexpr double kGrossIncomeTaxRate = 0.03;
constexpr double kEmployeeWithholding = 0.17; // jubilación, obra social, PAMI
constexpr double kUnionWithholding = 0.02;
constexpr double kEmployerCharges = 0.24;
constexpr double kIncomeTaxRate = 0.35;
constexpr double kDollars = 3000.0;

// Whole pesos, in cents.
Cents pesos(double amount) {
    return Cents(std::llround(amount)) * 100;
}
Cents vatOf(Cents net) {
    return Cents(std::llround(double(net) * kVatRate));
}

DemoLine debit(const char* account, Cents amount) {
    return {QString::fromLatin1(account), amount, 0};
}
DemoLine credit(const char* account, Cents amount) {
    return {QString::fromLatin1(account), 0, amount};
}

const char* const kSuppliers[] = {"Alimentos del Sur S.R.L.", "Distribuidora Norte S.A.",
                                  "Molinos Pampeanos S.A."};
const char* const kCustomers[] = {"Supermercado La Estrella S.A.", "Autoservicio Don José",
                                  "Almacenes del Oeste S.R.L.", "Mayorista San Martín S.A."};
const char* const kMonthNames[] = {"enero",      "febrero", "marzo",     "abril",
                                   "mayo",       "junio",   "julio",     "agosto",
                                   "septiembre", "octubre", "noviembre", "diciembre"};

// Exchange rate of the dollar at the end of each quarter, and at the start of the year.
constexpr double kRateAtStart = 800.0;
constexpr std::array<double, 4> kQuarterRates{860.0, 910.0, 970.0, 1030.0};

// What one month leaves to be paid or collected in the next.
struct Pending {
    Cents suppliers = pesos(4300000);
    Cents customers = pesos(3000000);
    Cents salaries = pesos(1100000);
    Cents socialCharges = pesos(650000);
    Cents union_ = 0;
    Cents vat = pesos(480000);
    Cents grossIncome = 0;
};

class YearBuilder {
public:
    std::vector<DemoEntry> build() {
        opening();
        for (int month = 1; month <= 12; ++month) {
            m_month = month;
            m_factor = indexOf(month) / indexOf(1);
            monthOfBusiness();
            if (month % 3 == 0) exchangeDifference(month / 3);
            if (month == 2 || month == 8) insurance();
        }
        yearEnd();
        return std::move(m_entries);
    }

    static double indexOf(int month) { return demoIndices()[1].months[std::size_t(month - 1)]; }

private:
    QDate day(int d) const {
        const QDate first(kDemoYear, m_month, 1);
        return QDate(kDemoYear, m_month, std::min(d, first.daysInMonth()));
    }
    Cents scaled(double amount) const { return pesos(amount * m_factor); }
    QString monthName() const { return QString::fromLatin1(kMonthNames[m_month - 1]); }
    QString previousMonthName() const {
        return m_month == 1 ? QStringLiteral("diciembre 2023")
                            : QString::fromLatin1(kMonthNames[m_month - 2]);
    }

    void add(QDate date, const char* type, const QString& description, std::vector<DemoLine> lines,
             qint64 number = 0) {
        std::vector<DemoLine> kept;
        for (DemoLine& line : lines)
            if (line.debit != 0 || line.credit != 0) kept.push_back(std::move(line));
        m_entries.push_back(
            {number, date, QString::fromLatin1(type), description, std::move(kept)});
    }

    void opening() {
        const std::vector<DemoLine> lines{
            debit("11101", pesos(350000)),   debit("11102", pesos(4200000)),
            debit("11103", pesos(1850000)),  debit("11104", pesos(kDollars * kRateAtStart)),
            debit("11201", pesos(3600000)),  debit("11401", pesos(6500000)),
            debit("12101", pesos(9000000)),  credit("12102", pesos(1800000)),
            debit("12103", pesos(1200000)),  credit("12104", pesos(360000)),
            debit("12105", pesos(2400000)),  credit("12106", pesos(800000)),
            credit("21101", pesos(4300000)), credit("21301", pesos(1100000)),
            credit("21302", pesos(650000)),  credit("21402", pesos(480000)),
            credit("22101", pesos(3000000)), credit("31001", pesos(5000000)),
            credit("32001", pesos(1000000)), credit("32002", pesos(13010000))};
        m_inventory = pesos(6500000);
        add(QDate(kDemoYear, 1, 1), "AP", QStringLiteral("Asiento de apertura del ejercicio 2024"),
            lines, 1);
    }

    // The previous month's customers pay first, so the banks meet the month's payments.
    void monthOfBusiness() {
        collect();
        purchase();
        paySalaries();
        saleOnAccount();
        payTaxes();
        saleByTransfer();
        paySuppliers();
        bankDebits();
        accrueSalaries();
        settleVat();
    }

    void purchase() {
        const Cents net = scaled(4200000);
        const Cents vat = vatOf(net);
        const Cents freight = scaled(60000);
        const Cents freightVat = vatOf(freight);
        const char* supplier = kSuppliers[(m_month - 1) % 3];
        add(day(3), "FC",
            QStringLiteral("FC A 0003-%1 %2")
                .arg(qlonglong(m_month) * 211, 8, 10, QLatin1Char('0'))
                .arg(QString::fromUtf8(supplier)),
            {debit("11401", net), debit("52003", freight), debit("11301", vat + freightVat),
             credit("21101", net + vat + freight + freightVat)});
        m_inventory += net;
        m_monthCreditVat += vat + freightVat;
        m_owedToSuppliers = net + vat + freight + freightVat;
    }

    void paySalaries() {
        add(day(4), "SU", QStringLiteral("Pago de sueldos de ") + previousMonthName(),
            {debit("21301", m_pending.salaries), credit("11102", m_pending.salaries)});
    }

    void saleOnAccount() {
        const Cents net = scaled(4600000);
        const Cents vat = vatOf(net);
        const char* customer = kCustomers[(m_month - 1) % 4];
        add(day(6), "FV",
            QStringLiteral("FV A 0001-%1 %2")
                .arg(qlonglong(m_month) * 97, 8, 10, QLatin1Char('0'))
                .arg(QString::fromUtf8(customer)),
            {debit("11201", net + vat), credit("41001", net), credit("21401", vat)});
        m_monthDebitVat += vat;
        m_monthSales += net;
        m_pending.customers = net + vat; // collected next month
    }

    void payTaxes() {
        const Cents total =
            m_pending.socialCharges + m_pending.union_ + m_pending.vat + m_pending.grossIncome;
        add(day(11), "IM",
            QStringLiteral("F.931, DDJJ IVA e Ingresos Brutos de ") + previousMonthName(),
            {debit("21302", m_pending.socialCharges), debit("21303", m_pending.union_),
             debit("21402", m_pending.vat), debit("21403", m_pending.grossIncome),
             credit("11102", total)});
    }

    void collect() {
        const char* customer = kCustomers[(m_month + 2) % 4];
        add(day(2), "RC",
            QStringLiteral("Recibo %1 %2")
                .arg(qlonglong(m_month) * 53, 6, 10, QLatin1Char('0'))
                .arg(QString::fromUtf8(customer)),
            {debit("11102", m_pending.customers), credit("11201", m_pending.customers)});
    }

    void saleByTransfer() {
        const Cents net = scaled(2400000);
        const Cents vat = vatOf(net);
        add(day(15), "FV",
            QStringLiteral("FV B 0002-%1 ventas de mostrador (transferencias)")
                .arg(qlonglong(m_month) * 389, 8, 10, QLatin1Char('0')),
            {debit("11103", net + vat), credit("41001", net), credit("21401", vat)});
        m_monthDebitVat += vat;
        m_monthSales += net;
    }

    void paySuppliers() {
        const Cents amount = m_pending.suppliers;
        const Cents fromNacion = amount * 6 / 10;
        add(day(20), "OP",
            QStringLiteral("Orden de pago %1 proveedores")
                .arg(qlonglong(m_month) * 41, 6, 10, QLatin1Char('0')),
            {debit("21101", amount), credit("11102", fromNacion),
             credit("11103", amount - fromNacion)});
        m_pending.suppliers = m_owedToSuppliers;
    }

    void bankDebits() {
        const Cents rent = scaled(450000);
        const Cents rentVat = vatOf(rent);
        const Cents charges = scaled(35000);
        const Cents debitsTax = pesos(double(m_monthSales) / 100.0 * 0.006);
        add(day(27), "BA",
            QStringLiteral("Débitos bancarios: alquiler del local y gastos de ") + monthName(),
            {debit("53003", rent), debit("11301", rentVat), debit("53010", charges),
             debit("62002", debitsTax), credit("11103", rent + rentVat + charges + debitsTax)});
        m_monthCreditVat += rentVat;
    }

    void accrueSalaries() {
        const Cents sales = scaled(900000);
        const Cents office = scaled(600000);
        const Cents gross = sales + office;
        const Cents withheld = Cents(std::llround(double(gross) * kEmployeeWithholding));
        const Cents unionPart = Cents(std::llround(double(gross) * kUnionWithholding));
        const Cents chargesSales = Cents(std::llround(double(sales) * kEmployerCharges));
        const Cents chargesOffice = Cents(std::llround(double(office) * kEmployerCharges));
        const Cents net = gross - withheld - unionPart;
        add(day(31), "SU", QStringLiteral("Sueldos y cargas sociales de ") + monthName(),
            {debit("52001", sales), debit("53001", office), debit("52002", chargesSales),
             debit("53002", chargesOffice), credit("21301", net),
             credit("21302", withheld + chargesSales + chargesOffice), credit("21303", unionPart)});
        m_pending.salaries = net;
        m_pending.socialCharges = withheld + chargesSales + chargesOffice;
        m_pending.union_ = unionPart;
    }

    void settleVat() {
        const Cents owed = m_monthDebitVat - m_monthCreditVat - m_vatInFavour;
        const Cents grossIncome = pesos(double(m_monthSales) / 100.0 * kGrossIncomeTaxRate);
        std::vector<DemoLine> lines{debit("21401", m_monthDebitVat),
                                    credit("11301", m_monthCreditVat), debit("52005", grossIncome),
                                    credit("21403", grossIncome)};
        if (m_vatInFavour > 0) lines.push_back(credit("11302", m_vatInFavour));
        lines.push_back(owed >= 0 ? credit("21402", owed) : debit("11302", -owed));
        add(day(31), "IM", QStringLiteral("Liquidación de IVA e Ingresos Brutos de ") + monthName(),
            lines);
        m_pending.vat = std::max<Cents>(owed, 0);
        m_vatInFavour = std::max<Cents>(-owed, 0);
        m_pending.grossIncome = grossIncome;
        m_monthDebitVat = m_monthCreditVat = m_monthSales = 0;
    }

    void exchangeDifference(int quarter) {
        const double before = quarter == 1 ? kRateAtStart : kQuarterRates[std::size_t(quarter - 2)];
        const double after = kQuarterRates[std::size_t(quarter - 1)];
        const Cents difference = pesos(kDollars * (after - before));
        add(day(31), "AJ",
            QStringLiteral("Diferencia de cambio U$S 3.000 (cotización %1 a %2)")
                .arg(before, 0, 'f', 2)
                .arg(after, 0, 'f', 2),
            {debit("11104", difference), credit("61002", difference)});
    }

    void insurance() {
        const Cents premium = scaled(380000);
        add(day(10), "BA", QStringLiteral("Débito póliza de seguro de rodados (semestral)"),
            {debit("53007", premium), credit("11102", premium)});
    }

    void yearEnd() {
        m_month = 12;
        add(day(31), "AJ", QStringLiteral("Amortizaciones de bienes de uso del ejercicio"),
            {debit("53006", pesos(2720000)), credit("12102", pesos(1800000)),
             credit("12104", pesos(120000)), credit("12106", pesos(800000))});
        const Cents fees = pesos(850000);
        add(day(31), "AJ", QStringLiteral("Honorarios del contador por el ejercicio 2024"),
            {debit("53005", fees), debit("11301", vatOf(fees)),
             credit("21501", fees + vatOf(fees))});
        // The count of December 31st: what the books hold beyond it was sold.
        const Cents counted = pesos(9800000);
        add(day(31), "AJ", QStringLiteral("Costo de mercaderías vendidas según inventario final"),
            {debit("51001", m_inventory - counted), credit("11401", m_inventory - counted)});
        const Cents tax = pesos(std::max(0.0, double(resultBeforeTax()) / 100.0 * kIncomeTaxRate));
        add(day(31), "AJ", QStringLiteral("Provisión impuesto a las ganancias 2024"),
            {debit("54001", tax), credit("21404", tax)});
    }

    // Income less expenses so far: the result accounts (codes 4 to 6), credit minus debit.
    Cents resultBeforeTax() const {
        Cents result = 0;
        for (const DemoEntry& e : m_entries)
            for (const DemoLine& l : e.lines)
                if (l.account[0] >= u'4' && l.account[0] <= u'6') result += l.credit - l.debit;
        return result;
    }

    std::vector<DemoEntry> m_entries;
    Pending m_pending;
    int m_month = 1;
    double m_factor = 1.0;
    Cents m_inventory = 0;
    Cents m_owedToSuppliers = 0;
    Cents m_monthDebitVat = 0, m_monthCreditVat = 0, m_monthSales = 0, m_vatInFavour = 0;
};

std::array<double, 12> yearOfIndices(double& index, const std::array<double, 12>& rates) {
    std::array<double, 12> months{};
    for (std::size_t i = 0; i < 12; ++i) {
        index = std::round(index * (1.0 + rates[i] / 100.0) * 10.0) / 10.0;
        months[i] = index;
    }
    return months;
}

} // namespace

std::vector<DemoType> demoTypes() {
    auto codes = [](std::initializer_list<const char*> list) {
        std::vector<QString> out;
        for (const char* code : list)
            out.push_back(QString::fromLatin1(code));
        return out;
    };
    return {
        {QStringLiteral("AP"), QStringLiteral("Apertura"), {}, {}},
        {QStringLiteral("FC"), QStringLiteral("Facturas de compra"), codes({"11401", "11301"}),
         codes({"21101"})},
        {QStringLiteral("FV"), QStringLiteral("Facturas de venta"), codes({"11201"}),
         codes({"41001", "21401"})},
        {QStringLiteral("RC"), QStringLiteral("Recibos de cobranza"), codes({"11102"}),
         codes({"11201"})},
        {QStringLiteral("OP"), QStringLiteral("Órdenes de pago"), codes({"21101"}),
         codes({"11102", "11103"})},
        {QStringLiteral("SU"), QStringLiteral("Sueldos y jornales"),
         codes({"52001", "53001", "52002", "53002"}), codes({"21301", "21302", "21303"})},
        {QStringLiteral("IM"), QStringLiteral("Impuestos y cargas"),
         codes({"21302", "21402", "21403"}), codes({"11102"})},
        {QStringLiteral("BA"), QStringLiteral("Débitos bancarios"), codes({"53010", "62002"}),
         codes({"11103"})},
        {QStringLiteral("AJ"), QStringLiteral("Ajustes y cierre"), {}, {}},
    };
}

std::vector<DemoEntry> demoJournal() {
    return YearBuilder().build();
}

std::vector<DemoIndexYear> demoIndices() {
    double index = kIndexDecember2022;
    const std::array<double, 12> y2023 = yearOfIndices(index, kRates2023);
    const std::array<double, 12> y2024 = yearOfIndices(index, kRates2024);
    return {{2023, y2023}, {2024, y2024}};
}

} // namespace zorv::demo
