"""Every request and callback of the C++ API headers is reachable from Python: the binding
builds them from lists generated out of those headers, and this reads the headers again."""

import os
import sys

import pytest

import talvo

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "cmake"))
import gen_api  # noqa: E402

INCLUDE = os.path.join(os.path.dirname(__file__), "..", "..", "include", "talvo")
NOT_IN_PYTHON = {"CreateTALVOTraderApi", "CreateTALVOMdApi", "CheckConnect"}


@pytest.mark.parametrize("api_class, spi_class, lib", [
    (talvo.TraderApi, talvo.TraderSpi, gen_api.LIBRARIES[0]),
    (talvo.MdApi, talvo.MdSpi, gen_api.LIBRARIES[1]),
])
def test_every_method_and_callback_is_bound(api_class, spi_class, lib):
    _, api_headers, (spi_header, spi_name) = lib
    requests, others = gen_api.requests_and_others(INCLUDE, api_headers)
    assert len(requests) >= 3
    for name in [r[0] for r in requests] + [o for o in others if o not in NOT_IN_PYTHON]:
        assert callable(getattr(api_class, name, None)), name
    callbacks = gen_api.callbacks(INCLUDE, spi_header, spi_name)
    for name, _, _ in callbacks:
        assert callable(getattr(spi_class, name, None)), name


def test_a_request_takes_only_its_own_record_class(trader):
    api, rec = trader
    with pytest.raises(TypeError, match="ReqUserLogin takes a TALVOUserLoginField"):
        api.ReqUserLogin(talvo.TALVOUserLogoutField(lRequestID=1))
    with pytest.raises(TypeError):
        api.ReqUserLogin({"accountID": "123", "sessionID": 1})  # a member it does not have
