/*
 * Holds the menu texts of the modules as constant tables and hands out a copy of the one asked
 * for. The outer list is the groups in order and the inner lists are their items, so a group's
 * number is its place plus one. The first character of a text identifies the item, and
 * insert_before relies on it to find a place. With point of sale, receivables and inventory get
 * extra items, put into a copy so that the tables stay as they are. The tables are filled at
 * program start, so item_texts must not be called while another source file's globals are being
 * initialized.
 */
#include "apps/menu/item_texts.h"

#include <algorithm>

namespace qta::menu {
namespace {

// No first character occurs twice within a module, even in different groups, and a new item should
// keep to that. Free letters here are F, G, H, K, N, U, V, W and Y.
const ItemTexts ledger = {
    {"M - Maintain Chart of Accounts", "P - Prepare Next Year's Budget",
     "O - Maintain General Ledger Options"},
    {"Q - Query Account Status", "E - Enter Transactions", "X - Delete Transactions",
     "Z - Edit Repeating Transactions", "J - Consolidate Companies", "S - Transfer Summary Journals",
     "C - Close Current Period"},
    {"R - Transaction Register", "T - Trial Balance", "B - Balance Sheet", "I - Income Statement",
     "D - Departmental Income Statement", "A - Deprec./Amort. Schedules", "L - List Chart of Accounts"},
};

// The letters B, F, N and W are still free here. The character need not begin a word of the text,
// as "X - Cash Requirements Report" shows, so a reworded item can keep its own.
const ItemTexts payables = {
    {"M - Maintain Vendors", "A - Maintain Auto Invoices", "O - Maintain Accounts Payable Options"},
    {"Q - Query Vendors", "E - Enter Invoices", "R - Enter Credits", "D - Delete Invoices",
     "S - Select Invoices For Payment", "H - Print Pre-Check Register", "P - Print A/P Checks",
     "K - Print Check Register", "U - Update A/P Checks", "V - Void Checks", "J - Create G/L Journal Entries",
     "C - Close Current Period"},
    {"I - Open Invoices Report", "X - Cash Requirements Report", "T - Transaction Register",
     "G - Ageing Report", "Y - Monthly Check Register", "1 - Print 1099s", "2 - 1099 Magnetic Media",
     "L - List Vendors", "Z - List Auto Invoices"},
};

// The item "O" in the first group is the anchor for the point of sale item, which takes "3"; keep
// the one in place and the other free.
const ItemTexts receivables = {
    {"M - Maintain Customers", "Z - Maintain Ship-to Addresses", "Y - Maintain Sales Tax Records",
     "D - Maintain G/L Accounts Dist File", "U - Maintain Automatic Transactions",
     "O - Maintain A/R Options"},
    {"Q - Query Customer Accounts", "T - Enter Transactions", "P - Apply Payments",
     "R - Reconcile Open Credits", "S - Apply Service Charges", "J - Create G/L Journal Entries",
     "C - Close Current Period"},
    {"B - Customer Statements", "G - Transaction Register Report", "A - Aged Receivables Report",
     "V - Past Due Report", "X - Sales Tax Summary", "L - List Customers", "W - List Sales Tax Records"},
};

// The same character means different things in different modules: "I" is a query here but
// maintenance in inventory. A choice has a meaning only together with its module.
const ItemTexts invoicing = {
    {"Z - Maintain Ship-to Addresses", "O - Maintain Invoicing Options"},
    {"Q - Query Customer Accounts", "I - Query Inventory Items", "E - Enter Invoices", "V - Post Invoices"},
    {"P - Print Invoices", "R - Invoice Register", "B - Backorder Report", "A - Inventory Activity Report"},
};

// The anchors for point of sale are "P" and "Z" in the first group and "Y" in the last. The 21
// letters used here and the five added there, F, G, H, J and K, make up the whole alphabet, so a
// further item would need a digit.
const ItemTexts inventory = {
    {"I - Maintain Inventory Items", "P - Change Inventory Item Prices", "T - Change Costing Type",
     "A - Maintain Inventory Assemblies", "Z - Maintain Specific Unit History",
     "O - Maintain Inventory Options"},
    {"Q - Query Inventory Items", "E - Enter Inventory Transactions", "W - Assemble/Disassemble Items",
     "C - Close Current Period"},
    {"S - Inventory Status Report", "B - Transaction Register", "V - Inventory Valuation Report",
     "X - Inventory Price List", "D - Departmental Summary", "R - Reorder Items Report",
     "N - Physical Inventory Report", "M - To Date Reports", "L - List Inventory Items",
     "Y - Assembly Items Reports", "U - Specific Unit Items Reports"},
};

// First characters may be digits, as in "2" and "9", so code that handles them cannot assume
// letters.
const ItemTexts payroll = {
    {"M - Maintain Employees", "T - Maintain Tax File", "O - Maintain Payroll Options"},
    {"W - Paymaster Worksheet/Time Card", "E - Enter Exceptions", "P - Calculate Pay", "K - Print Checks",
     "H - Hours/Earnings Report", "R - Print Payroll Register", "D - Deduction Register",
     "U - Post Current Period", "C - Close Current Quarter/Year", "B - Update From Job Cost",
     "Z - Transfer Tax Codes"},
    {"Y - Payroll Summary", "2 - Print W-2s", "G - Magnetic Media", "9 - 941 Report",
     "F - California DE-3 Report", "J - New Jersey Reports", "L - List Employees", "X - List Tax File"},
};

// The end-of-year item stands in the third group, whereas the ledger closes its period from the
// second. A group's number does not tell what kind of work its items do.
const ItemTexts assets = {
    {"M - Maintain Asset File", "O - Maintain Fixed Asset Options"},
    {"Q - Depreciation Inquiry", "L - Lead Schedule Inquiry", "U - Purge Asset File",
     "T - Transfer to General Ledger"},
    {"D - Depreciation Schedules", "S - Supporting Schedules", "I - Individual Disposition Schedule",
     "A - List Asset File", "Y - Process End of Year"},
};

// The first three groups use all 26 letters, so the fourth goes by digits, with 8, 9 and 0 left.
// With four groups, the last one here is not group 3.
const ItemTexts job_cost = {
    {"J - Maintain Job Master File", "P - Maintain Phase Code File", "T - Maintain Cost Code File",
     "Q - Maintain Equipment File", "L - Maintain Employee File", "S - Maintain Customer File",
     "A - Maintain Allocation File", "O - Maintain Job Cost Options"},
    {"E - Enter Cost Estimates", "C - Enter Change Orders", "H - Enter Employee Time Cards",
     "M - Enter Miscellaneous Costs", "Y - Update To Payroll", "X - Update From Accounts Payable",
     "R - Update From Accounts Receivable", "U - Purge Jobs"},
    {"I - Job Cost Inquiry Report", "G - Job Cost Estimate Report", "V - Change Order Report",
     "W - Time Card Edit List", "F - Job Cost Summary Report", "Z - Job Cost Totals Reports",
     "D - Job Cost Detail Report", "N - Employees By Job Report", "K - Equipment By Job Report",
     "B - Pre-Billing Worksheet"},
    {"1 - List Job Master File", "2 - List Phase Code File", "3 - List Cost Code File",
     "4 - List Equipment File", "5 - List Employee File", "6 - List Customer File",
     "7 - List Allocation File"},
};

// The blanks at the ends are part of the texts and reach the caller as they stand.
const ItemTexts purchase_orders = {
    {"C - Purge Closed/Cancelled Orders  ", "O - Maintain Purchase Order Options"},
    {"A - Enter/Change Purchase Orders   ", "R - Enter Receipts                 ",
     "U - Update Inventory               ", "E - Enter A/P Invoices             "},
    {"Q - Query Inventory Items          ", "V - Query A/P Vendors              ",
     "P - Print Purchase Orders          ", "L - Receiving Check List           ",
     "S - Purchase Order Status Report   ", "N - Open Purchase Orders Report     ",
     "D - On-Order Report                ", "T - Inventory Items To Order Report"},
};

// The three empty groups keep the items in group 4. Without them the items would move to group 1
// and any stored group number would point elsewhere.
const ItemTexts utilities = {
    {},
    {},
    {},
    {"M - Maintain Company Information", "B - Backup/Restore Data Files", "P - Print Reports From Disk",
     "L - Print Mailing Labels", "D - Disk Maintenance Program", "T - Change Location of Data Files",
     "R - Recover Data Files", "F - Convert QTVW Data Files"}};

// Inserts ahead of the first item that begins with hot_key. When there is none, find_if gives the
// end and the text is appended, so a changed anchor moves the item without any error.
void insert_before(std::vector<std::string>& items, char hot_key, const std::string& text) {
  items.insert(std::find_if(items.begin(), items.end(), [&](const auto& item) { return item[0] == hot_key; }),
               text);
}

// The first group becomes M, Z, Y, D, U, 3, O.
ItemTexts receivables_with_point_of_sale() {
  ItemTexts texts = receivables;
  insert_before(texts.front(), 'O', "3 - File Setup for Point of Sale");
  return texts;
}

// Both "K" and "G" go directly ahead of "P", so the one inserted later stands nearer to it. The
// first group becomes I, K, G, P, T, A, F, Z, O.
ItemTexts inventory_with_point_of_sale() {
  ItemTexts texts = inventory;
  insert_before(texts.front(), 'P', "K - Change Inventory Item Numbers");
  insert_before(texts.front(), 'P', "G - Department / Class Maintenance");
  insert_before(texts.front(), 'Z', "F - File Setup For Point of Sale");
  // Here back() is the third group, which ends L, H, Y, U, J after this and the next insertion.
  insert_before(texts.back(), 'Y', "H - List Point of Sale Information");
  texts.back().push_back("J - Point of Sale Tax Summary");
  return texts;
}

}  // namespace

// The flag changes the result for receivables and inventory alone. The caller owns the copy and
// may change it.
ItemTexts item_texts(Module module, bool point_of_sale) {
  switch (module) {
    case Module::gl: return ledger;
    case Module::ap: return payables;
    case Module::ar: return point_of_sale ? receivables_with_point_of_sale() : receivables;
    case Module::si: return invoicing;
    case Module::in: return point_of_sale ? inventory_with_point_of_sale() : inventory;
    case Module::pr: return payroll;
    case Module::fa: return assets;
    case Module::jc: return job_cost;
    case Module::po: return purchase_orders;
    case Module::ut: return utilities;
    // No groups at all, not even empty ones, so a caller must look at the size before it takes
    // group 1.
    default: return {};
  }
}

}  // namespace qta::menu
