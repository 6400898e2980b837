// The page's size against its budget: node page_size.mjs PAGE BUDGET
// (bytes). Fails when the page is larger; prints the size either way.
import { statSync } from "node:fs";

const [page, budgetText] = process.argv.slice(2);
const budget = Number(budgetText);
if (!page || !Number.isInteger(budget) || budget <= 0) {
  console.error("usage: node page_size.mjs PAGE BUDGET");
  process.exit(2);
}
const size = statSync(page).size;
console.log(`${page}: ${size} bytes, at most ${budget}`);
if (size > budget) {
  console.error(`FAIL: the page is ${size - budget} bytes over its budget`);
  process.exit(1);
}
