// The generated pages: what their heads and bodies hold, escaping of every text and attribute,
// and no script anywhere.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import { Window } from 'happy-dom';
import { pageGuideSections } from '../../../web/pages/html/content-files.js';
import { guideStartPage } from '../../../web/pages/html/guide-start-page.js';
import { howToPlayPage } from '../../../web/pages/html/how-to-play-page.js';
import { escapeHtml, tag } from '../../../web/pages/html/markup.js';
import { WHATS_NEW_DESCRIPTION, whatsNewPage } from '../../../web/pages/html/whats-new-page.js';

const projectLog = JSON.parse(readFileSync(new URL('../../../web/static/whats-new.json', import.meta.url), 'utf8'));
const window = new Window();
/** @param {string} html */
const parse = (html) => new window.DOMParser().parseFromString(html, 'text/html');
const meta = (doc, key) => doc.querySelector(`meta[name="${key}"], meta[property="${key}"]`)?.getAttribute('content');
const texts = (doc, selector) => [...doc.querySelectorAll(selector)].map((node) => node.textContent);
const sections = pageGuideSections();

describe('escaping', () => {
  test('texts and attribute values come out as text', () => {
    assert.equal(escapeHtml('<a href="x">&\'</a>'), '&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;');
    assert.equal(String(tag('a', { href: '"><script>', title: true }, '<b>')), '<a href="&quot;&gt;&lt;script&gt;" title>&lt;b&gt;</a>');
    assert.throws(() => tag('a', { 'onclick="x"': '1' }), /bad attribute name/);
    assert.throws(() => tag('img', {}, 'child'), /takes no children/);
  });

  test('a log whose texts hold mark-up shows it as text', () => {
    const log = {
      title: 'Log <i>',
      intro: '</p><script>alert(1)</script>',
      days: [{ date: '2026-12-31', items: [{ headline: '<img src=x onerror=alert(1)>', body: [
        { t: 'text', s: '<b>not bold</b> ' },
        { t: 'a', s: 'a "link"', href: 'https://example.net/?a=1&b="2"' },
      ] }] }],
    };
    const html = whatsNewPage(log);
    assert.equal(/<script|<img|<i>|<b>/.test(html), false);
    const doc = parse(html);
    assert.equal(doc.querySelector('h1').textContent, 'Log <i>');
    assert.equal(doc.querySelector('.wn-intro').textContent, '</p><script>alert(1)</script>');
    assert.equal(doc.querySelector('.wn-day li strong').textContent, '<img src=x onerror=alert(1)>');
    assert.equal(doc.querySelector('.wn-day li a').getAttribute('href'), 'https://example.net/?a=1&b="2"');
  });
});

describe("whats-new.html", () => {
  const doc = parse(whatsNewPage(projectLog));
  const latest = projectLog.days[0];

  test('the head: title, description with the latest entry, card, icon, colour, alternate and style sheet', () => {
    assert.equal(doc.title, "What's new — Corvantis | Tindermoss");
    const body = latest.items[0].body.map((segment) => segment.s).join('');
    const description = `${WHATS_NEW_DESCRIPTION} Latest (${latest.date}): ${latest.items[0].headline} ${body}`;
    assert.equal(meta(doc, 'description'), description);
    assert.equal(meta(doc, 'og:description'), description);
    assert.equal(meta(doc, 'theme-color'), '#0d1b2a');
    assert.equal(doc.querySelector('link[rel="icon"]').getAttribute('href'), '/icon.png');
    const alternate = doc.querySelector('link[rel="alternate"]');
    assert.deepEqual([alternate.getAttribute('type'), alternate.getAttribute('href')], ['application/json', '/whats-new.json']);
    assert.equal(doc.querySelector('link[rel="stylesheet"]').getAttribute('href'), '/whats-new.css');
    assert.match(doc.querySelector('link[rel="canonical"]').getAttribute('href'), /^https:\/\/[^/]+\/whats-new$/);
  });

  test('the body: the frame, one section a day, Latest on the first, the entries', () => {
    assert.ok(doc.querySelector('.wn-page > .wn-top .wn-play'));
    assert.equal(doc.querySelector('h1').textContent, "What's new in Corvantis");
    assert.equal(doc.querySelector('.wn-intro').textContent, projectLog.intro);
    const days = [...doc.querySelectorAll('section.wn-day')];
    assert.equal(days.length, projectLog.days.length);
    assert.deepEqual(days.map((day) => day.classList.contains('latest')), projectLog.days.map((_, index) => index === 0));
    assert.deepEqual(days.map((day) => day.querySelector('h2 time').getAttribute('datetime')), projectLog.days.map((day) => day.date));
    assert.equal(days[0].querySelector('h2 time').textContent, '31 December 2026');
    assert.deepEqual(texts(doc, '.wn-tag'), ['Latest']);
    assert.equal(days[0].querySelectorAll('li').length, latest.items.length);
    const first = days[0].querySelector('li');
    assert.equal(first.textContent, `${latest.items[0].headline} ${latest.items[0].body.map((segment) => segment.s).join('')}`);
    assert.equal(first.firstElementChild.tagName, 'STRONG');
    const foot = doc.querySelector('.wn-foot a');
    assert.deepEqual([foot.textContent, foot.getAttribute('href')], ['Back to the game', '/']);
  });

  test('log links open a new tab with rel noopener; bold and code keep their kinds', () => {
    const links = [...doc.querySelectorAll('.wn-day a')];
    assert.ok(links.length > 0);
    for (const link of links) {
      assert.match(link.getAttribute('href'), /^https:\/\//);
      assert.equal(link.getAttribute('target'), '_blank');
      assert.equal(link.getAttribute('rel'), 'noopener');
    }
    assert.ok(doc.querySelector('.wn-day li code'));
    assert.ok(doc.querySelector('.wn-day li strong + strong, .wn-day li strong ~ strong'));
  });
});

describe('how-to-play.html', () => {
  const html = howToPlayPage(sections);
  const doc = parse(html);

  test('title, contents, one section per guide section with its id, no script', () => {
    assert.equal(doc.title, 'How to play — Corvantis | Tindermoss');
    assert.equal(doc.querySelector('link[rel="stylesheet"]').getAttribute('href'), '/how-to-play.css');
    const ids = ['goal', 'start', 'classes', 'spells', 'objectives', 'modes', 'arena-types', 'controls', 'tips'];
    assert.deepEqual([...doc.querySelectorAll('section.g-section')].map((section) => section.id), ids);
    assert.deepEqual([...doc.querySelectorAll('.g-toc a')].map((link) => link.getAttribute('href')), ids.map((id) => `#${id}`));
    assert.deepEqual([...doc.querySelectorAll('.g-intro a')].map((link) => link.getAttribute('href')), ['/getting-started', '/classes']);
    assert.equal(/<script/i.test(html), false);
  });

  test('bold runs as strong, tables with row headings, the default keys and buttons in the controls', () => {
    assert.equal(/\*\*/.test(doc.body.textContent), false);
    const controls = doc.getElementById('controls');
    assert.ok(controls.querySelector('p strong'));
    const heads = [...controls.querySelectorAll('.g-table-wrap > table.g-table thead')].map((head) => head.textContent);
    assert.deepEqual(heads, ['KeyDoes', 'KeyDoes', 'KeyDoes', 'KeyDoes', 'ButtonDoes']);
    const rows = [...controls.querySelectorAll('tbody tr')].map((row) => row.textContent);
    assert.ok(rows.some((row) => row.startsWith('Left stick')));
    assert.ok(rows.includes('RT / R2, LT / L2Cast the readied spell'));
    const spell = [...controls.querySelectorAll('tbody tr')].find((row) => row.textContent.includes('Ready spell'));
    assert.deepEqual([spell.firstElementChild.tagName, spell.firstElementChild.getAttribute('scope')], ['TH', 'row']);
    assert.equal(spell.textContent, '1 ... =Ready spell 1 to 12 ([ and ] for 13 and 14)');
  });
});

describe('guide-start.html', () => {
  const html = guideStartPage();
  const doc = parse(html);

  test('title, twelve steps, both looks in every step, the switch, no script', () => {
    assert.equal(doc.title, 'Getting started — Corvantis | Tindermoss');
    assert.equal(doc.querySelector('link[rel="stylesheet"]').getAttribute('href'), '/guides.css');
    const steps = [...doc.querySelectorAll('section.g-section.sg-step')];
    assert.deepEqual(steps.map((step) => step.id),
      ['interface', 'fullscreen', 'arenas', 'arena', 'controls', 'settings', 'spells', 'chat', 'leave', 'discord', 'devices', 'new-layout']);
    for (const step of steps) {
      assert.equal(step.querySelectorAll('.sg-look.only-modern').length, 1, step.id);
      assert.equal(step.querySelectorAll('.sg-look.only-classic').length, 1, step.id);
      for (const media of step.querySelectorAll('img, video')) assert.match(media.getAttribute('src'), /^\/getting-started\/media\//);
    }
    assert.ok(doc.querySelector('details.sg-overview video'));
    assert.equal(/<script/i.test(html), false);
  });

  test('the radios stand before the page; the switch shows the labels and the hint', () => {
    const [modern, classic] = doc.body.children;
    assert.deepEqual([modern.id, modern.getAttribute('name'), modern.className, modern.hasAttribute('checked')], ['sg-modern', 'sg-look', 'sg-radio', true]);
    assert.deepEqual([classic.id, classic.getAttribute('name'), classic.className, classic.hasAttribute('checked')], ['sg-classic', 'sg-look', 'sg-radio', false]);
    assert.equal(doc.body.children[2].className, 'wn-page');
    const labels = [...doc.querySelectorAll('.sg-switch label')].map((label) => [label.getAttribute('for'), label.textContent]);
    assert.deepEqual(labels, [['sg-modern', 'Modern'], ['sg-classic', 'Classic']]);
    assert.deepEqual(texts(doc, '.sg-switch span'), ['Showing:', "Hybrid: Classic's menus, Modern's arena"]);
  });
});
