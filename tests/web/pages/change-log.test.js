// The change log's format, its dates, the unseen test and the build's refusal of a broken log.
process.env.TZ = 'America/Los_Angeles';

import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { contentPagesPlugin } from '../../../web/content-pages.js';
import { changeLogProblems } from '../../../web/pages/change-log.js';
import { ChangeLogError, contentPageFiles, readChangeLog } from '../../../web/pages/html/content-files.js';
import { displayDate, isNewDay, isUnseen } from '../../../web/pages/log-dates.js';
import { SEEN_KEY, createSeenMarker } from '../../../web/pages/seen-marker.js';
import { MemoryStorage, ThrowingStorage, blockedSource, sourceOf } from '../shell/storages.js';

const logText = readFileSync(new URL('../../../web/static/whats-new.json', import.meta.url), 'utf8');
const projectLog = JSON.parse(logText);

const item = (headline = 'A change.', body = [{ t: 'text', s: 'What it does.' }]) => ({ headline, body });
const day = (date, items = [item()]) => ({ date, items });
const logOf = (days) => ({ title: "What's new in Corvantis", intro: 'Changes.', days });

describe('the format check', () => {
  test('the project\'s own log passes, with its title', () => {
    assert.deepEqual(changeLogProblems(projectLog), []);
    assert.equal(projectLog.title, "What's new in Corvantis");
    assert.ok(projectLog.days.length > 0);
  });

  const broken = [
    ['a date not written YYYY-MM-DD', [day('2026-1-05')], /date "2026-1-05" is not YYYY-MM-DD/],
    ['a date that is no calendar day', [day('2026-02-30')], /date "2026-02-30" is not YYYY-MM-DD/],
    ['a date given as a number', [day(20261231)], /date 20261231 is not YYYY-MM-DD/],
    ['the same date twice', [day('2026-12-31'), day('2026-12-31')], /day 2: date 2026-12-31 is there twice/],
    ['dates in rising order', [day('2026-12-01'), day('2026-12-02')], /day 2: date 2026-12-02 is later than 2026-12-01/],
    ['a date repeated further down', [day('2026-12-31'), day('2026-12-01'), day('2026-12-31')], /day 3: date 2026-12-31 is later/],
    ['a day without items', [{ date: '2026-12-31', items: [] }], /day 1: no items/],
    ['a day with no item list', [{ date: '2026-12-31' }], /day 1: no items/],
    ['an item without a headline', [day('2026-12-31', [item('  ')])], /day 1 item 1: no headline/],
    ['an item without a body', [day('2026-12-31', [item('A change.', [])])], /day 1 item 1: no body/],
    ['a segment kind of its own', [day('2026-12-31', [item('A.', [{ t: 'i', s: 'slanted' }])])], /segment 1: kind "i" is not one of text, b, code, a/],
    ['a segment without text', [day('2026-12-31', [item('A.', [{ t: 'b' }])])], /segment 1: no text/],
    ['a link to a path', [day('2026-12-31', [item('A.', [{ t: 'a', s: 'x', href: '/whats-new' }])])], /link "\/whats-new" is not an absolute http\(s\) address/],
    ['a script link', [day('2026-12-31', [item('A.', [{ t: 'a', s: 'x', href: 'javascript:alert(1)' }])])], /link "javascript:alert\(1\)"/],
    ['a link without slashes', [day('2026-12-31', [item('A.', [{ t: 'a', s: 'x', href: 'https:example.net' }])])], /link "https:example.net"/],
    ['a link without an address', [day('2026-12-31', [item('A.', [{ t: 'a', s: 'x' }])])], /link undefined/],
  ];
  for (const [name, days, problem] of broken) {
    test(`refuses ${name}`, () => {
      const problems = changeLogProblems(logOf(days));
      assert.equal(problems.length, 1, problems.join('\n'));
      assert.match(problems[0], problem);
    });
  }

  test('refuses a log without title, intro or day list, and what is no object', () => {
    assert.deepEqual(changeLogProblems({ days: [] }), ['no title', 'no intro']);
    assert.deepEqual(changeLogProblems({ title: 't', intro: 'i', days: {} }), ['days must be a list']);
    assert.deepEqual(changeLogProblems([]), ['the log must be an object']);
  });

  test('accepts links to http and https addresses and an empty day list', () => {
    const links = [{ t: 'a', s: 'a', href: 'https://play.corvantis.net/x' }, { t: 'a', s: 'b', href: 'http://example.net' }];
    assert.deepEqual(changeLogProblems(logOf([day('2026-12-31', [item('A.', links)])])), []);
    assert.deepEqual(changeLogProblems(logOf([])), []);
  });
});

describe('the build', () => {
  const styles = { theme: '/* theme */', whatsNew: '/* wn */', guide: '/* g */', guideStart: '/* sg */' };

  test('writes every page, the style sheets and the log exactly as written', () => {
    const files = contentPageFiles(logText, styles);
    assert.deepEqual([...files.keys()].sort(),
      ['guide-start.html', 'guides.css', 'how-to-play.css', 'how-to-play.html', 'whats-new.css', 'whats-new.html', 'whats-new.json']);
    assert.equal(files.get('whats-new.json'), logText);
    assert.equal(files.get('whats-new.css'), '/* theme */\n/* wn */');
    assert.equal(files.get('guides.css'), '/* theme */\n/* g */\n/* sg */');
  });

  test('stops on a log that breaks the format, naming every problem', () => {
    const broken = JSON.stringify(logOf([day('2026-12-01'), day('2026-12-02', [])]));
    assert.throws(() => contentPageFiles(broken, styles), (error) => error instanceof ChangeLogError
      && /day 2: date 2026-12-02 is later/.test(error.message) && /day 2: no items/.test(error.message));
    assert.throws(() => readChangeLog('{"title": '), /whats-new.json is not JSON/);
  });
});

describe('the build step', () => {
  /** A web folder holding the style sheets and this log. */
  function webFolder(log) {
    const root = mkdtempSync(join(tmpdir(), 'cv-pages-plugin-'));
    mkdirSync(join(root, 'static'));
    mkdirSync(join(root, 'pages', 'styles'), { recursive: true });
    writeFileSync(join(root, 'static', 'whats-new.json'), log);
    for (const name of ['theme', 'whats-new', 'guide', 'guide-start']) writeFileSync(join(root, 'pages', 'styles', `${name}.css`), `/* ${name} */`);
    return root;
  }
  const watched = [];
  const emitted = new Map();
  const context = { addWatchFile: (file) => watched.push(file), emitFile: ({ fileName, source }) => emitted.set(fileName, source) };

  test('emits every file under its own name, watching the log and the style sheets', () => {
    const plugin = contentPagesPlugin(webFolder(logText));
    plugin.buildStart.call(context);
    plugin.generateBundle.call(context);
    assert.equal(emitted.size, 7);
    assert.equal(emitted.get('whats-new.json'), logText);
    assert.equal(emitted.get('how-to-play.css'), '/* theme */\n/* guide */');
    assert.equal(watched.length, 5);
  });

  test('fails the build on a broken log before anything is bundled', () => {
    const plugin = contentPagesPlugin(webFolder(JSON.stringify(logOf([day('2026-12-31', [item('')])]))));
    assert.throws(() => plugin.buildStart.call(context), /day 1 item 1: no headline/);
  });
});

describe('dates', () => {
  const months = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'];
  test('every month by name, no leading zero, whatever the time zone', () => {
    assert.equal(new Date(2026, 0, 1).getTimezoneOffset() > 0, true, 'the test runs west of Greenwich');
    months.forEach((name, index) => {
      const month = String(index + 1).padStart(2, '0');
      assert.equal(displayDate(`2026-${month}-01`), `1 ${name} 2026`);
      assert.equal(displayDate(`2027-${month}-28`), `28 ${name} 2027`);
    });
    assert.equal(displayDate('2026-12-21'), '21 December 2026');
    assert.equal(displayDate('2026-03-09'), '9 March 2026');
  });
});

describe('the unseen test', () => {
  const days = [day('2026-12-31'), day('2026-12-21'), day('2026-12-14')];
  const cases = [
    ['no stored date', {}, true, []],
    ['the newest day stored', { [SEEN_KEY]: '2026-12-31' }, false, []],
    ['a date between two days', { [SEEN_KEY]: '2026-12-20' }, true, ['2026-12-31', '2026-12-21']],
    ['an older day stored', { [SEEN_KEY]: '2026-12-14' }, true, ['2026-12-31', '2026-12-21']],
  ];
  for (const [name, stored, unseen, newDays] of cases) {
    test(name, () => {
      const storage = new MemoryStorage(stored);
      const marker = createSeenMarker(sourceOf(storage), days);
      assert.equal(marker.hasUnseen(), unseen);
      assert.deepEqual(days.map((entry) => entry.date).filter((date) => isNewDay(date, marker.stored())), newDays);
      marker.markSeen();
      assert.equal(storage.getItem(SEEN_KEY), '2026-12-31');
      assert.equal(marker.hasUnseen(), false);
    });
  }

  test('an empty log is never unseen and stores nothing', () => {
    const storage = new MemoryStorage();
    const marker = createSeenMarker(sourceOf(storage), []);
    assert.equal(marker.hasUnseen(), false);
    marker.markSeen();
    assert.equal(storage.length, 0);
    assert.equal(isUnseen([], ''), false);
  });

  for (const [name, source] of [['throws on every use', sourceOf(new ThrowingStorage())], ['cannot be reached', blockedSource]]) {
    test(`a storage that ${name} reads as empty, keeps no write and the mark stays`, () => {
      const marker = createSeenMarker(source, days);
      let told = 0;
      marker.onSeenChange(() => { told += 1; });
      assert.equal(marker.stored(), '');
      marker.markSeen();
      assert.equal(told, 1);
      assert.equal(marker.hasUnseen(), true);
    });
  }

  test('a subscriber that unsubscribed hears nothing more', () => {
    const marker = createSeenMarker(sourceOf(new MemoryStorage()), days);
    const heard = [];
    const stop = marker.onSeenChange(() => heard.push('first'));
    marker.onSeenChange(() => heard.push('second'));
    marker.markSeen();
    stop();
    marker.markSeen();
    assert.deepEqual(heard, ['first', 'second', 'second']);
  });
});
