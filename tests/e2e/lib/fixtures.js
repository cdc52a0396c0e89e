'use strict';
// The sites, registry records and web pages most scenarios share.
const zlib = require('node:zlib');
const { encodePng } = require('./screen');

const brand = { primary: '#818cf8', secondary: '#22d3ee', accent: '#facc15' };

function site(name, description, capabilities) {
  return { protocol: 'VYR', version: '0.4-draft', site: { name, description, brand }, capabilities, response_types: ['text', 'link'] };
}

function answer(blocks, suggestions = [], intent) {
  return { type: 'response', id: 'q1', ...(intent ? { intent } : {}), blocks, suggestions };
}

const SITES = {
  'home.localhost': {
    metadata: site('Velmoran Home', 'Your start page on the VYR web', ['What is VYR?']),
    answer: (q) => answer([{ kind: 'text', text: `Home heard: ${q}` }], ['Tell me more'], 'home'),
  },
  'shop.localhost': {
    metadata: site('Corner Shop', 'Fresh bread every morning', ['Opening hours', "What's new?"]),
    answer: (q) =>
      q === 'Opening hours'
        ? answer(
            [
              { kind: 'text', text: 'We open at 7 and close at 19.' },
              { kind: 'link', label: 'Our bakery', url: 'https://shop.localhost/bakery', description: 'Bread and cakes' },
              { kind: 'contact_card', name: 'Corner Shop', phone: '+15550100', phone_display: '555 0100', address: '1 Main Street' },
              { kind: 'location', formatted: '1 Main Street, Springfield' },
              { kind: 'map', zoom: 3 },
            ],
            ['Do you deliver?'],
            'opening_hours',
          )
        : answer([{ kind: 'text', text: `You asked: ${q}` }], []),
  },
  'acme.localhost': {
    metadata: site('Acme Corp', 'Everything for coyotes', ['Catalogue']),
    answer: (q) => answer([{ kind: 'text', text: `Acme says: ${q}` }]),
  },
};

function provider(name, extra = {}) {
  return {
    version: 1,
    id: name,
    generated_at: '2026-01-01T00:00:00Z',
    ttl_seconds: 3600,
    endpoint_ip: '127.0.0.1',
    sni: `${name}.localhost`,
    status: 'active',
    trust_badge: 'vetted',
    lease_expires_at: '2027-01-01T00:00:00Z',
    ...extra,
  };
}

const REGISTRY = { acme: provider('acme') };

function pixelPng() {
  return encodePng(1, 1, Buffer.from([129, 140, 248]));
}

const PAGES = {
  '/': '<!DOCTYPE html><html><head><title>Plain page</title></head><body><h1 id="hello">Hello web</h1>' +
    '<p id="text">A needle in the hay, and another NEEDLE further on.</p></body></html>',
  '/page2': '<!DOCTYPE html><html><head><title>Second</title></head><body><h1 id="second">Second page</h1></body></html>',
  '/popup.html': '<!DOCTYPE html><html><body><h1 id="opener">Opener</h1>' +
    '<a id="pop" href="/page2" target="_blank">open in a new window</a></body></html>',
  '/console.html': '<!DOCTYPE html><html><body><h1>Console</h1><img src="/pixel.png">' +
    '<script>console.log("hello from page", 42, null);</script></body></html>',
  '/pixel.png': { type: 'image/png', body: pixelPng() },
  '/download.html': '<!DOCTYPE html><html><body><a id="dl" href="/report.txt">get the report</a></body></html>',
  '/report.txt': {
    type: 'application/octet-stream',
    body: 'quarterly numbers\n'.repeat(100),
    headers: { 'Content-Disposition': 'attachment; filename="report.txt"' },
  },
};

module.exports = { SITES, REGISTRY, PAGES, site, answer, provider, gz: zlib.gzipSync };
