#!/usr/bin/env node
// Serves the browser program's folder on 127.0.0.1 (gzip when the browser accepts it).
// Usage: node scripts/web-serve.mjs DIR [PORT]   (PORT 0: any free port)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Resolves to the listening server; its address().port is the port.
export function serve(dir, port = 0) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/'))
      name += 'index.html';
    const file = path.resolve(root, '.' + name);
    // Only files of the folder itself: no way out of it through .. or links.
    if (!file.startsWith(root + path.sep) || !TYPES[path.extname(file)]) {
      res.writeHead(404).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      const headers = { 'Content-Type': TYPES[path.extname(file)], 'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        body = zlib.gzipSync(body);
        headers['Content-Encoding'] = 'gzip';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [dir, port] = process.argv.slice(2);
  if (!dir || !fs.existsSync(path.join(dir, 'index.html'))) {
    console.error('usage: web-serve.mjs DIR [PORT] (DIR holds index.html: run make web)');
    process.exit(2);
  }
  const server = await serve(dir, Number(port || 8032));
  console.log(`Serving ${dir} at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
