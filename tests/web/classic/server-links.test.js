// The server's banners and credits' links as the Classic screens take them: malformed entries
// are left out, and a link that is not an absolute web address keeps its text and loses its
// target, so nothing but http(s) can leave the page.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { bannersFor, creditLinks, serverBanners, webLink } from '../../../web/classic/screens/server-links.js';

describe('webLink', () => {
  const cases = [
    ['https://example.net/cup?x=1', 'https://example.net/cup?x=1'],
    ['HTTP://Example.NET', 'http://example.net/'],
    ['javascript:alert(1)', null], ['JavaScript:alert(1)', null], ['data:text/html,<b>hi</b>', null],
    ['/relative/page', null], ['relative', null], ['//example.net/no-scheme', null],
    ['file:///etc/passwd', null], ['ftp://example.net/', null], ['', null], [42, null], [null, null],
    [`https://example.net/${'a'.repeat(600)}`, null],
  ];
  for (const [url, want] of cases) test(String(url).slice(0, 40), () => assert.equal(webLink(url), want));
});

describe('serverBanners', () => {
  test('texts and links in order; a hostile link keeps its text and loses its target', () => {
    const banners = serverBanners([{
      id: 'cup', name: 'Spring cup', where: 'login',
      parts: ['Sign up ', { text: 'here', url: 'https://example.net/cup' }, { text: ' or ', url: 'javascript:alert(1)' },
        { text: 'there', url: 'data:text/html,x' }, { text: '.', url: '/relative' }],
    }]);
    assert.deepEqual(banners, [{
      id: 'cup', name: 'Spring cup', where: 'login',
      runs: [
        { text: 'Sign up ', url: null }, { text: 'here', url: 'https://example.net/cup' },
        { text: ' or ', url: null }, { text: 'there', url: null }, { text: '.', url: null },
      ],
    }]);
  });

  const malformed = [
    ['not a list', 'banners'], ['null', null], ['a number', 7],
    ['entries without an id, parts or text', [{ name: 'x', parts: ['a'] }, { id: 'b' }, { id: 'c', parts: [{ url: 'https://example.net' }, 3, null, ''] }, null, 'd']],
  ];
  for (const [name, json] of malformed) test(`${name} gives no banners`, () => assert.deepEqual(serverBanners(json), []));

  test('the list may stand under "banners"; a repeated id, an unknown place and a missing name', () => {
    const banners = serverBanners({ banners: [
      { id: 'a', where: 'nowhere', parts: ['one'] }, { id: 'a', name: 'again', parts: ['two'] },
    ] });
    assert.deepEqual(banners, [{ id: 'a', name: 'a', where: 'all', runs: [{ text: 'one', url: null }] }]);
  });

  test('at most 8 banners of at most 12 runs, texts cut to 200 characters', () => {
    const many = Array.from({ length: 20 }, (_, i) => ({ id: `b${i}`, parts: Array.from({ length: 30 }, () => 'x'.repeat(300)) }));
    const banners = serverBanners(many);
    assert.equal(banners.length, 8);
    assert.equal(banners[0].runs.length, 12);
    assert.equal(banners[0].runs[0].text.length, 200);
  });
});

describe('bannersFor and creditLinks', () => {
  const banners = serverBanners([
    { id: 'login', where: 'login', parts: ['L'] }, { id: 'tavern', where: 'tavern', parts: ['T'] },
    { id: 'both', where: 'all', parts: ['A'] },
    { id: 'credits', where: 'credits', parts: ['Made by ', { text: 'our site', url: 'https://example.net/' }, { text: 'bad', url: 'javascript:x' }] },
  ]);

  test('each place shows its own and the banners for all, less those closed', () => {
    assert.deepEqual(bannersFor(banners, 'login').map((banner) => banner.id), ['login', 'both']);
    assert.deepEqual(bannersFor(banners, 'tavern').map((banner) => banner.id), ['tavern', 'both']);
    assert.deepEqual(bannersFor(banners, 'tavern', new Set(['both'])).map((banner) => banner.id), ['tavern']);
  });

  test('the credits take only the web links of the credits banners', () => {
    assert.deepEqual(creditLinks(banners), [{ text: 'our site', url: 'https://example.net/' }]);
  });
});
