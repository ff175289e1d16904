#!/usr/bin/env node
// Finishes the browser build's folder (scripts/web runs it last): writes the download sizes of
// the page's files into index.html, for its progress bar, and the build's list of files with
// their SHA-256 into the service worker, whose cache is named after the whole list. Every file of
// the folder is listed (what the page fetches later too, such as music), so a build offline has
// all it had online.
//   node scripts/web-site.mjs build/web src/app/web/sw.js
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [site, workerSource] = process.argv.slice(2);
if (!site || !workerSource) {
  console.error('usage: web-site.mjs SITE-FOLDER SERVICE-WORKER-SOURCE');
  process.exit(2);
}

function filesUnder(folder, prefix = '') {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const name = prefix + entry.name;
    if (entry.isDirectory()) return filesUnder(path.join(folder, entry.name), name + '/');
    return entry.isFile() && !entry.name.startsWith('.') && name !== 'sw.js' ? [name] : [];
  }).sort();
}

const sizes = {};
for (const name of filesUnder(site)) {
  if (name !== 'index.html') sizes[name] = statSync(path.join(site, name)).size;
}
const page = path.join(site, 'index.html');
const html = readFileSync(page, 'utf8');
if (!html.includes('{/*sizes*/}')) {
  console.error('web-site.mjs: index.html has no place for the sizes');
  process.exit(1);
}
writeFileSync(page, html.replace('{/*sizes*/}', JSON.stringify(sizes)));

const files = {};
// The worker itself belongs to the build.
const whole = createHash('sha256').update(readFileSync(workerSource));
for (const name of filesUnder(site)) {
  files[name] = createHash('sha256').update(readFileSync(path.join(site, name))).digest('hex');
  whole.update(`${name} ${files[name]}\n`);
}
const build = whole.digest('hex').slice(0, 16);
const worker = readFileSync(workerSource, 'utf8')
  .replace("'__BUILD__'", JSON.stringify(build))
  .replace('__FILES__', JSON.stringify(files, null, 2));
writeFileSync(path.join(site, 'sw.js'), worker);
console.log(`web: build ${build}, ${Object.keys(files).length} files kept for offline play`);
