// What every browser test shares: the build's folder served on 127.0.0.1 with the types a
// browser needs (a service worker and a manifest check them), and a timer of its own on every
// question to a page, since a page whose main thread never returns answers nothing.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = path.join(root, 'build', 'web');
export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webp': 'image/webp', '.png': 'image/png', '.ogg': 'audio/ogg', '.webmanifest': 'application/manifest+json' };
export const typeOf = (file) => types[path.extname(file)] || 'application/octet-stream';

// The file of `folder` a request names, or null for a name that would leave the folder.
export function fileAsked(folder, request) {
  const name = new URL(request.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
  const file = path.join(folder, path.normalize(name));
  return { name, file: file.startsWith(folder) ? file : null };
}

// Serves `folder` as it is; answers { server, origin }.
export async function serveFolder(folder = site) {
  const server = createServer(async (request, response) => {
    const { file } = fileAsked(folder, request);
    if (!file) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': typeOf(file) }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// A page that did not answer in time.
export class Frozen extends Error {}

// The promise, or a Frozen failure naming what did not answer within ms.
export function guarded(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Frozen(`${what}: no answer within ${ms / 1000} s (the page froze)`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}
