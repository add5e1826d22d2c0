// The page's last error, printed when a journey step fails, keeps no ticket or code.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { redacted } from './journey-run.js';

test('tickets, codes and tokens in an address of the page\'s error are hidden', () => {
  const cases = [
    ["WebSocket connection to 'ws://127.0.0.1:5/ws?wst=abc-DEF_1' failed", "WebSocket connection to 'ws://127.0.0.1:5/ws?wst=(hidden)' failed"],
    ['GET http://127.0.0.1:9/captured?code=Zx9&state=q1 401', 'GET http://127.0.0.1:9/captured?code=(hidden)&state=(hidden) 401'],
    ['#token=t0k and ?Password=hunter2', '#token=(hidden) and ?Password=(hidden)'],
    ['Failed to load resource: 404 (Not Found)', 'Failed to load resource: 404 (Not Found)'],
    [null, 'none'],
  ];
  for (const [text, shown] of cases) assert.equal(redacted(text), shown);
});
